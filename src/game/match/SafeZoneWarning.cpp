#include "game/match/SafeZoneWarning.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/GameController.h"
#include "game/util/Billboard.h"

namespace horde {

namespace {
constexpr float Tau = 6.2831853f;
constexpr float PulsePeriod = 0.8f;  // seconds
constexpr float WorldProbe = 4.f;    // world units along the way back, projected for its direction
}  // namespace

const char* SafeZoneWarning::ArrowFor(glm::vec2 d) {
    // Clockwise from pointing right, as angles run with y down.
    static const char* const arrows[8] = {"\u2192", "\u2198", "\u2193", "\u2199",
                                          "\u2190", "\u2196", "\u2191", "\u2197"};
    if (d.x == 0.f && d.y == 0.f) return arrows[6];
    const float turns = std::atan2(d.y, d.x) / Tau;  // -0.5 .. 0.5
    const int octant = static_cast<int>(std::lround(turns * 8.f)) & 7;
    return arrows[octant];
}

Camera* SafeZoneWarning::ScreenCamera() {
    Camera* cached = _camera.get();
    if (cached && cached->enabled() && cached->sceneObject().activeInHierarchy()) return cached;
    _camera = Billboard::FindScreenCamera(engine());
    return _camera.get();
}

void SafeZoneWarning::SetShown(bool shown) {
    if (SceneObject* banner = _objBanner.get(); banner && banner->activeSelf() != shown) banner->SetActive(shown);
    if (RectTransform* pointer = _rtPointer.get(); pointer && pointer->sceneObject().activeSelf() != shown) {
        pointer->sceneObject().SetActive(shown);
    }
    _showing = shown;
}

void SafeZoneWarning::LateUpdate() {
    GameController* game = GameController::instance();
    MainCharacterController* boss = game ? game->mainChar() : nullptr;
    Transform* zone = game ? game->trfDeadZone() : nullptr;
    // The circle as it stands this frame. The match refreshes its own copy of the size only in
    // its running frames, so on the frame the countdown ends that copy is still the idle zero
    // and would call everyone outside.
    const float radius = zone ? zone->localScale().x * 0.5f : 0.f;
    const glm::vec3 at = boss ? boss->transform().position() : glm::vec3(0.f);
    const glm::vec3 centre = zone ? zone->position() : glm::vec3(0.f);
    glm::vec3 way(centre.x - at.x, 0.f, centre.z - at.z);
    const float distance = std::sqrt(way.x * way.x + way.z * way.z);
    if (!game || game->gameEnded() || !boss || !boss->isAlive() || !zone || !game->currentDeadzone() ||
        distance < radius) {
        if (_showing || _shownMetres != -1) SetShown(false);
        _shownMetres = -1;
        return;
    }
    if (!_showing) {
        SetShown(true);
        _pulse = 0.f;
    }

    if (distance > 1e-4f) way /= distance;
    const float toEdge = std::max(0.f, distance - radius);
    const int metres = static_cast<int>(std::ceil(toEdge));
    if (metres != _shownMetres) {
        _shownMetres = metres;
        if (TextLabel* label = _lblDistance.get()) label->SetText(std::to_string(metres) + " m");
    }

    // The way back as the player sees it: two points along it through the screen's camera.
    const Camera* camera = ScreenCamera();
    const Canvas* canvas = _canvas.get();
    const ScreenState& screen = engine().screen();
    glm::vec2 from(0.f), to(0.f);
    bool projected = false;
    if (camera && screen.width > 0 && screen.height > 0) {
        const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
        const glm::vec3 body = at + glm::vec3(0.f, bodyHeight, 0.f);
        projected = Billboard::Project(*camera, size, body, from) &&
                    Billboard::Project(*camera, size, body + way * WorldProbe, to);
    }
    glm::vec2 dir = to - from;
    if (!projected || glm::dot(dir, dir) < 1e-6f) dir = glm::vec2(way.x, -way.z);  // the map's north up
    dir = glm::normalize(dir);

    const char* arrow = ArrowFor(dir);
    if (arrow != _shownArrow) {
        _shownArrow = arrow;
        if (TextLabel* label = _lblBannerArrow.get()) label->SetText(arrow);
        if (TextLabel* label = _lblPointer.get()) label->SetText(arrow);
    }

    _pulse += Time::deltaTime();
    const float beat = 0.5f + 0.5f * std::cos(_pulse / PulsePeriod * Tau);
    if (TextLabel* label = _lblPointer.get()) label->color.a = 0.55f + 0.45f * beat;
    RectTransform* pointer = _rtPointer.get();
    if (pointer && projected && canvas) {
        const float scale = canvas->scaleFactor() > 0.f ? canvas->scaleFactor() : 1.f;
        const glm::vec2 size = pointer->rect().size();
        // Nudged out and back with the pulse, the way a pointer beckons.
        const float reach = pointerRadius + 12.f * beat;
        pointer->ignoreSafeArea = true;  // placed by the boss's point on the screen
        pointer->Place(glm::vec2(0.f), glm::vec2(0.5f), from / scale + dir * reach, size);
    }
    if (pointer && pointer->sceneObject().activeSelf() != projected) pointer->sceneObject().SetActive(projected);
}

}  // namespace horde
