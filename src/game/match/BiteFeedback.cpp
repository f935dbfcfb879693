/*
 * Turns growth of the player's horde into short screen animations. LateUpdate compares the boss's
 * minion count with the last one seen; a gain goes to Answer, which only starts timers, and the
 * rest of LateUpdate advances those timers and draws from them in the same frame. An age below 0
 * marks a popup, burst or bump as idle throughout. A change of boss goes through ResetFor first,
 * so every animation and the baseline count start afresh.
 */
#include "game/match/BiteFeedback.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/GameController.h"
#include "game/util/Billboard.h"

namespace horde {

namespace {
constexpr float DriftStep = 26.f;  // canvas units between the lanes of quick popups
constexpr int DriftLanes = 3;      // centre, right, left

// Leaves the object alone when its state already matches, since LateUpdate calls this every frame
// for each running popup and burst.
void Show(const Ref<RectTransform>& rect, bool shown) {
    if (RectTransform* r = rect.get(); r && r->sceneObject().activeSelf() != shown) r->sceneObject().SetActive(shown);
}
}  // namespace

Camera* BiteFeedback::ScreenCamera() {
    Camera* cached = _camera.get();
    // The found camera is kept until it is destroyed, disabled or inactive; the new search may
    // still come back empty, so callers check for null.
    if (cached && cached->enabled() && cached->sceneObject().activeInHierarchy()) return cached;
    _camera = Billboard::FindScreenCamera(engine());
    return _camera.get();
}

// Takes the boss's present horde as the baseline, so minions it already has do not count as a
// bite. A null boss is allowed and shows a count of 0.
void BiteFeedback::ResetFor(MainCharacterController* boss) {
    _boss = boss;
    _lastCount = boss ? boss->minionCount() : 0;
    _answered = 0;
    _bumpAge = -1.f;
    for (Popup& p : _popups) {
        p.age = -1.f;
        Show(p.rect, false);
    }
    for (Burst& b : _bursts) {
        b.age = -1.f;
        Show(b.rect, false);
    }
    if (TextLabel* count = _lblHordeCount.get()) {
        // Captured once, while 0 still means unset: a reset in the middle of a bump must not take
        // the enlarged, tinted look for the normal one.
        if (_baseFontSize <= 0.f) {
            _baseFontSize = count->fontSize;
            _baseColor = count->color;
        }
        count->fontSize = _baseFontSize;
        count->color = _baseColor;
        count->SetText(std::to_string(_lastCount));
    }
}

// Starts one popup and one burst however large the gain: a horde going from 4 to 7 in a frame
// gives a single "+3".
void BiteFeedback::Answer(int gained) {
    ++_answered;
    _bumpAge = 0.f;
    // A free entry wins at once, otherwise the one with the greatest age: of 0.2, 0.7 and 0.4 the
    // second is reused. The result is dereferenced, so the pool must not be empty.
    auto oldest = [](auto& pool) {
        auto pick = pool.begin();
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if (it->age < 0.f) return it;
            if (it->age > pick->age) pick = it;
        }
        return pick;
    };
    if (!_popups.empty()) {
        Popup& p = *oldest(_popups);
        p.age = 0.f;
        const int lane = _nextDrift++ % DriftLanes;
        p.drift = lane == 0 ? 0.f : (lane == 1 ? DriftStep : -DriftStep);
        // Short texts stay in the string's own buffer: no allocation for a bite.
        if (TextLabel* label = p.label.get()) label->SetText("+" + std::to_string(gained));
    }
    if (!_bursts.empty()) oldest(_bursts)->age = 0.f;
}

void BiteFeedback::LateUpdate() {
    GameController* game = GameController::instance();
    MainCharacterController* boss = game ? game->mainChar() : nullptr;
    if (boss != _boss.get()) ResetFor(boss);
    if (!boss) return;

    const int count = boss->minionCount();
    if (count != _lastCount) {
        // Only a gain during play is a bite; the horde empties when the boss dies.
        if (count > _lastCount && !game->gameEnded() && boss->isAlive()) Answer(count - _lastCount);
        // Losses lower the baseline too, so a horde going 10, 8, 9 answers the last step with
        // "+1".
        _lastCount = count;
        if (TextLabel* label = _lblHordeCount.get()) label->SetText(std::to_string(count));
    }

    const float dt = Time::deltaTime();
    if (TextLabel* label = _lblHordeCount.get(); label && _bumpAge >= 0.f) {
        _bumpAge += dt;
        const float t = std::min(_bumpAge / BumpLife, 1.f);
        // The peak comes at 0.09 s of the 0.3 s, where the font is 1.5 times its base size; at t =
        // 1 the share is back to 0, which restores size and colour before the bump goes idle.
        const float peak = t < 0.3f ? t / 0.3f : 1.f - (t - 0.3f) / 0.7f;  // quick up, slower down
        label->fontSize = _baseFontSize * (1.f + BumpScale * peak);
        label->color = glm::mix(_baseColor, BumpColor, peak);
        if (t >= 1.f) _bumpAge = -1.f;
    }

    // Where the boss's head is on the screen, in the canvas's units.
    bool any = false;
    for (const Popup& p : _popups) any = any || p.age >= 0.f;
    for (const Burst& b : _bursts) any = any || b.age >= 0.f;
    if (!any) return;
    glm::vec2 head(0.f);
    bool onScreen = false;
    const Camera* camera = ScreenCamera();
    const Canvas* canvas = _canvas.get();
    const ScreenState& screen = engine().screen();
    // If any of these is missing, onScreen stays false: nothing is drawn, but the ages below still
    // advance.
    if (camera && canvas && screen.width > 0 && screen.height > 0) {
        const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
        glm::vec2 pixel(0.f);
        onScreen =
            Billboard::Project(*camera, size, boss->transform().position() + glm::vec3(0.f, headHeight, 0.f), pixel);
        const float scale = canvas->scaleFactor();
        head = pixel / (scale > 0.f ? scale : 1.f);
    }

    for (Popup& p : _popups) {
        if (p.age < 0.f) continue;
        p.age += dt;
        // Off screen the popup is hidden but keeps ageing, so it can reappear partway through if
        // the boss comes back into view in time.
        if (p.age >= PopupLife || !onScreen) {
            if (p.age >= PopupLife) p.age = -1.f;
            Show(p.rect, false);
            continue;
        }
        const float t = p.age / PopupLife;
        Show(p.rect, true);
        if (RectTransform* rect = p.rect.get()) {
            const glm::vec2 size = rect->rect().size();
            // Halfway through its life the popup has already risen 60 of the 80 units.
            const float rise = PopupRise * (1.f - (1.f - t) * (1.f - t));  // fast, then settling
            // It follows the boss's head on the screen, notch or not.
            rect->ignoreSafeArea = true;
            rect->Place(glm::vec2(0.f), glm::vec2(0.5f, 1.f), head + glm::vec2(p.drift * t, -rise), size);
        }
        if (TextLabel* label = p.label.get()) label->color.a = t < 0.55f ? 1.f : 1.f - (t - 0.55f) / 0.45f;
    }
    for (Burst& b : _bursts) {
        if (b.age < 0.f) continue;
        b.age += dt;
        if (b.age >= BurstLife || !onScreen) {
            if (b.age >= BurstLife) b.age = -1.f;
            Show(b.rect, false);
            continue;
        }
        const float t = b.age / BurstLife;
        Show(b.rect, true);
        // Eased like the popup's rise: halfway through, the ring is 88.5 units across on its way
        // from 24 to 110.
        const float across = BurstFrom + (BurstTo - BurstFrom) * (1.f - (1.f - t) * (1.f - t));
        if (RectTransform* rect = b.rect.get()) {
            rect->ignoreSafeArea = true;
            rect->Place(glm::vec2(0.f), glm::vec2(0.5f), head + glm::vec2(0.f, 20.f), glm::vec2(across));
        }
        if (Image* image = b.image.get()) image->color.a = 0.9f * (1.f - t);
    }
}

}  // namespace horde
