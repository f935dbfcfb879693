#include "game/match/MinimapHeadingMarker.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/GameController.h"
#include "game/util/Billboard.h"

namespace horde {

void MinimapHeadingMarker::LateUpdate() {
    GameController* game = GameController::instance();
    MainCharacterController* boss = game ? game->mainChar() : nullptr;
    SceneObject* camObj = _objCamera.get();
    const Camera* camera = camObj ? camObj->GetComponent<Camera>() : nullptr;
    const bool shown = boss && boss->isAlive() && camera;
    for (auto& dot : _rtDots) {
        if (RectTransform* r = dot.get(); r && r->sceneObject().activeSelf() != shown) {
            r->sceneObject().SetActive(shown);
        }
    }
    if (!shown) return;

    // The heading on the map: the boss's position and a point ahead of it through the minimap
    // camera, on a unit square since only the direction counts.
    const glm::vec3 at = boss->transform().position();
    glm::vec3 ahead = boss->transform().forward();
    ahead.y = 0.f;
    if (glm::dot(ahead, ahead) < 1e-8f) return;
    glm::vec2 a(0.f), b(0.f);
    if (!Billboard::Project(*camera, glm::vec2(1.f), at, a) ||
        !Billboard::Project(*camera, glm::vec2(1.f), at + glm::normalize(ahead), b)) {
        return;
    }
    const glm::vec2 d = b - a;
    if (glm::dot(d, d) < 1e-12f) return;
    _direction = glm::normalize(d);
    // A boss that keeps its heading leaves the arrowhead's parts where they are.
    if (_direction == _placedDirection) return;
    _placedDirection = _direction;
    const glm::vec2 across(-_direction.y, _direction.x);  // y runs down the screen
    float along = start;
    for (std::size_t i = 0; i < _rtDots.size(); ++i) {
        const glm::vec2 at = i < _dotOffsets.size() ? _dotOffsets[i] : glm::vec2(along, 0.f);
        if (RectTransform* r = _rtDots[i].get()) {
            r->Place(glm::vec2(0.5f), glm::vec2(0.5f), _direction * at.x + across * at.y, r->rect().size());
        }
        along += spacing;
    }
}

}  // namespace horde
