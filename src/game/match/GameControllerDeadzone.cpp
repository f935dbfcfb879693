// The shrinking safe circle of the match: its phases, drain and countdown.
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/match/CircleDraw.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
constexpr float WarningFade = 0.7f;

// Radius of a phase's circle from its percentage of the starting diameter.
float PhaseRadius(int ratioTo) { return static_cast<float>(ratioTo) * Constant::InitDeadZoneSize / 200.f; }
}  // namespace

// With the cached scale at 40 the radius is 20: a unit 19.9 away is inside, one at 20 is outside.
// Without a circle object nobody counts as outside, so neither drain nor bombs reach anyone.
bool GameController::IsOutSideSafeZone(const Transform& trfUnit) const {
    const SceneObject* dz = _layout._trfDeadZone.get();
    if (!dz) return false;
    const glm::vec3 a = trfUnit.position();
    const glm::vec3 b = dz->transform().position();
    const float d = std::hypot(a.x - b.x, a.z - b.z);
    return d >= _currentDeadZoneScale * 0.5f;
}

// The last phase hides the outline, and from then on the guide points at _shrinkTargetPos.
glm::vec3 GameController::safeZoneGuideTarget() const {
    const CircleDraw* circle = _layout._cdDeadZone.get();
    return circle && circle->sceneObject().activeInHierarchy() ? circle->transform().position() : _shrinkTargetPos;
}

// Counterpart of ShowShrinkingWarning: each shows its own display and hides the other's. The
// label's parent is what gets switched, and UpdateShrinkCountdown tells the two states apart by
// whether the label is active.
void GameController::SetSafeZoneCountDown(float remainTime) {
    _timeRemainUntilNextShrink = remainTime;
    _isShrinking = false;
    if (TextLabel* label = _layout._lblTimeRemainUntilShrink.get()) {
        if (SceneObject* parent = label->sceneObject().parentObject()) parent->SetActive(true);
    }
    if (FadingGroup* warning = _layout._cvgShrinking.get()) {
        warning->DOKill();
        warning->sceneObject().SetActive(false);
    }
}

void GameController::ShowShrinkingWarning() {
    _isShrinking = true;
    if (TextLabel* label = _layout._lblTimeRemainUntilShrink.get()) {
        if (SceneObject* parent = label->sceneObject().parentObject()) parent->SetActive(false);
    }
    if (FadingGroup* warning = _layout._cvgShrinking.get()) {
        warning->DOKill();
        warning->SetAlpha(0.f);
        warning->sceneObject().SetActive(true);
        // The pulse has no end of its own; it runs until SetSafeZoneCountDown or PrepareGame calls
        // DOKill.
        warning->DOFade(1.f, WarningFade).SetEase(Ease::OutQuart).SetLoops(-1, LoopType::Yoyo);
    }
}

void GameController::UpdateShrinkCountdown() {
    if (_timeRemainUntilNextShrink > 0.f) {
        _timeRemainUntilNextShrink -= Time::deltaTime();
    } else {
        _timeRemainUntilNextShrink = 0.f;
    }
    TextLabel* label = _layout._lblTimeRemainUntilShrink.get();
    Image* fill = _layout._imgRemainTime.get();
    if (label && label->sceneObject().activeInHierarchy()) {
        // The cast drops the fraction, so 75.9 s shows as 01:15 and the last second as 00:00.
        const int t = static_cast<int>(_timeRemainUntilNextShrink);
        _mTimeRemain = t / 60;
        _sTimeRemain = t % 60;
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", _mTimeRemain, _sTimeRemain);
        label->SetText(text);
        if (fill) {
            // Grows as the time runs out: 10 s left of 40 gives 0.75. A wait of zero length shows
            // as full instead of dividing by zero.
            fill->SetFillAmount(_timeUntilNextShrink > 0.f ? 1.f - _timeRemainUntilNextShrink / _timeUntilNextShrink
                                                           : 1.f);
        }
    } else if (fill) {
        fill->SetFillAmount(1.f);
    }
}

// Each pass of the loop waits out the previous shrink, picks the next circle, counts down and
// starts the tweens without waiting for them. The next phase's damage, airstrike and human limit
// values are therefore in force while the circle is still moving to the previous target.
Routine GameController::IEDeadzoneShrink() {
    SceneObject* dz = _layout._trfDeadZone.get();
    if (!dz) co_return;
    // A shrink tween left from the last match would pull the circle away from the reset below.
    engine().tweens().KillTweensOf(dz);
    const float y = dz->transform().localPosition().y;
    dz->transform().SetLocalScale(glm::vec3(Constant::InitDeadZoneSize, 1.f, Constant::InitDeadZoneSize));
    dz->transform().SetLocalPosition(glm::vec3(0.f, y, 0.f));

    const auto& timeline = DeadZoneTimelineMasterData::GetAllData();
    if (timeline.empty()) {
        Log::Error("Deadzone timeline data is missing!");
        co_return;
    }
    const int n = static_cast<int>(timeline.size());
    // The upper bound is exclusive: with 5 phases the draw is 2 to 5, so the first phase never
    // sends a hunter.
    _chasingRound = Random::Range(2, n + 1);
    int previousStart = 0;
    const glm::vec3 a = _layout._trfDeadZoneCenterMinXMaxZ
                            ? _layout._trfDeadZoneCenterMinXMaxZ->transform().localPosition()
                            : glm::vec3(0.f);
    const glm::vec3 b = _layout._trfDeadZoneCenterMaxXMinZ
                            ? _layout._trfDeadZoneCenterMaxXMinZ->transform().localPosition()
                            : glm::vec3(0.f);
    Ref<SceneObject> zone(dz);

    for (int i = 1; i <= n; ++i) {
        _currentDeadzone = DeadZoneTimelineMasterData::Get(i);
        if (!_currentDeadzone) {
            Log::Error("Deadzone timeline data with id " + std::to_string(i) + " is not found!");
            co_return;
        }
        // A copy, because _currentDeadzone can be nulled by EndGame, while these values are needed
        // across the waits below.
        const DeadZoneTimelineData phase = *_currentDeadzone;

        if (i == _chasingRound) {
            std::vector<FakeCharacterController*> alive;
            for (auto& bot : _listOtherPlayer) {
                if (FakeCharacterController* b2 = bot.get(); b2 && b2->isAlive()) alive.push_back(b2);
            }
            if (!alive.empty()) {
                FakeCharacterController* hunter =
                    alive[static_cast<std::size_t>(Random::Range(0, static_cast<int>(alive.size())))];
                hunter->SetHighestPriorityTarget(_mainChar.get());
            }
        }
        _currentHumanLimit = phase.humanLimit;
        if (i > 1) {
            ShowShrinkingWarning();
            co_await WaitSeconds{_shrinkDuration};
        }
        if (i >= n) _isLastShrink = true;
        if (!zone) co_return;

        const float r = PhaseRadius(phase.ratioTo);
        float x = 0.f;
        float z = 0.f;
        if (i == 1) {
            x = Random::Range(a.x, b.x);
            z = Random::Range(b.z, a.z);
        } else {
            const glm::vec3 c = zone->transform().localPosition();
            // The centre may move on each axis by the difference of the radii. Going from diameter
            // 100 to radius 30, g is 20, so a centre at x = 5 allows -15 to 25, cut to the marker
            // rectangle.
            const float g = std::abs(zone->transform().localScale().x * 0.5f - r);
            x = Random::Range(std::max(c.x - g, a.x), std::min(c.x + g, b.x));
            z = Random::Range(std::max(c.z - g, b.z), std::min(c.z + g, a.z));
        }
        _shrinkTargetPos = glm::vec3(x, y, z);

        if (CircleDraw* outline = _layout._cdDeadZone.get()) {
            if (i < n) {
                outline->sceneObject().SetActive(true);
                outline->transform().SetLocalPosition(glm::vec3(x, outline->transform().localPosition().y, z));
                outline->SetRadius(r);
            } else {
                outline->sceneObject().SetActive(false);
            }
        }

        float wait = static_cast<float>(phase.timeStart - previousStart);
        // Start times count from the start of the match, and part of the gap has gone into the
        // shrink awaited above. Starts at 30 and 90 with a 10 s shrink give waits of 30 and 50, so
        // the second shrink begins at 90.
        if (i > 1) wait -= _shrinkDuration;
        _timeUntilNextShrink = wait;
        while (_gameEnded) co_await NextFrame{};
        SetSafeZoneCountDown(wait);
        co_await WaitSeconds{wait};
        if (!zone) co_return;

        previousStart = phase.timeStart;
        _shrinkDuration = phase.shrinkDuration;
        Transform& t = zone->transform();
        // The tweens reach the transform through a reference, so they must not outlive the zone;
        // the watch ties them to its lifetime.
        const std::weak_ptr<const void> watch = zone->lifetime().Watch();
        engine()
            .tweens()
            .To<glm::vec3>(
                zone.get(), [&t] { return t.localScale(); },
                [&t](glm::vec3 s) { t.SetLocalScale(glm::vec3(s.x, 1.f, s.z)); }, glm::vec3(2.f * r, 1.f, 2.f * r),
                _shrinkDuration)
            .SetWatch(watch);
        engine()
            .tweens()
            .To<glm::vec3>(
                zone.get(), [&t] { return t.localPosition(); }, [&t](glm::vec3 p) { t.SetLocalPosition(p); },
                glm::vec3(x, y, z), _shrinkDuration)
            .SetWatch(watch);
    }
}

// The rate is a percentage of maximum health: 5 on 200 health costs 10 per second, or 0.2 in a
// 0.02 s frame. Needs a current phase.
void GameController::DrainOutside(UnitController& unit) {
    if (!unit.isAlive() || !IsOutSideSafeZone(unit.transform())) return;
    const float damage = Time::deltaTime() * unit.hpMax() * _currentDeadzone->dmgPerSec / 100.f;
    unit.ReceiveDamage(DamageInfo(nullptr, damage, glm::vec3(0.f), DamageSourceType::DeadzoneDrain));
}

// Loops until StopAllRoutines. Update refreshes the circle's diameter only once _gameEnded is
// cleared, so a pass made straight from StartGame, without the first wait, could measure against
// an old one.
Routine GameController::IEDeadzoneDamage() {
    co_await NextFrame{};
    for (;;) {
        if (_currentDeadzone) {
            AirstrikeStep();
            // Index loops: a death may register or remove units while we walk.
            for (std::size_t i = 0; i < _listHuman.size() && _currentDeadzone; ++i) {
                if (HumanController* h = _listHuman[i].get()) DrainOutside(*h);
            }
            // The phase is tested at every step because a lethal drain can lead to EndGame, which
            // nulls the pointer that DrainOutside reads through.
            for (std::size_t i = 0; i < _listZombie.size() && _currentDeadzone; ++i) {
                if (ZombieBaseController* z = _listZombie[i].get()) DrainOutside(*z);
            }
        }
        co_await NextFrame{};
    }
}

}  // namespace horde
