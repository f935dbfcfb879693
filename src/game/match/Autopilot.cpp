#include "game/match/Autopilot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-4f ? v / len : glm::vec3(0.f);
}
}  // namespace

glm::vec2 Autopilot::AxesToward(const glm::vec3& forward, const glm::vec3& heading) {
    const glm::vec3 f = Flat(forward);
    const glm::vec3 h = Flat(heading);
    if (glm::dot(h, h) < 0.5f) return glm::vec2(0.f);
    // Positive is clockwise seen from above (towards +x from +z), as the boss turns.
    const float angle = std::atan2(f.z * h.x - f.x * h.z, glm::dot(f, h));
    const float degrees = glm::degrees(angle);
    if (std::abs(degrees) < 12.f) return glm::vec2(0.f, 1.f);  // straight on
    // A diagonal push walks and turns; a sideways one turns on the spot when the heading is
    // behind us, so the boss does not wander off while it comes round.
    const float side = degrees > 0.f ? 1.f : -1.f;
    if (std::abs(degrees) > 100.f) return glm::vec2(side, 0.f);
    return glm::normalize(glm::vec2(side, 1.f));
}

glm::vec3 Autopilot::ChooseHeading(const MainCharacterController& boss) const {
    const GameController* game = GameController::instance();
    const glm::vec3 here = boss.transform().position();
    if (!game) return glm::vec3(0.f);

    // Outside the circle (or about to be): back towards the centre of the next one.
    if (const Transform* zone = game->trfDeadZone()) {
        const glm::vec3 centre = zone->position();
        const float radius = game->currentDeadZoneScale() * 0.5f;
        const float d = glm::length(glm::vec2(here.x - centre.x, here.z - centre.z));
        if (d > radius - 6.f) return Flat(centre - here);
        if (game->isShrinking()) {
            const glm::vec3 next = game->shrinkTargetPos();
            if (glm::length(glm::vec2(here.x - next.x, here.z - next.z)) > radius * 0.5f) return Flat(next - here);
        }
    }

    // A stronger horde nearby: away from its boss.
    if (ZombieBaseController* enemy = game->GetNearestZombie(here, boss.teamId(), true)) {
        const ZombieBossController* enemyBoss = dynamic_cast<const ZombieBossController*>(enemy);
        if (enemyBoss && glm::distance(enemy->transform().position(), here) < watchRange &&
            static_cast<float>(enemyBoss->minionCount()) > fearRatio * static_cast<float>(boss.minionCount()) + 2.f) {
            return Flat(here - enemy->transform().position());
        }
    }

    // Otherwise the nearest human still free to bite.
    if (HumanController* prey = game->GetNearestHuman(here, true, nullptr, true)) {
        return Flat(prey->transform().position() - here);
    }
    if (HumanController* prey = game->GetNearestHuman(here, true, nullptr, false)) {
        return Flat(prey->transform().position() - here);
    }
    return glm::vec3(0.f);
}

void Autopilot::Update() {
    MainCharacterController* boss = sceneObject().GetComponent<MainCharacterController>();
    GameController* game = GameController::instance();
    InputState& input = engine().input();
    if (!boss || !game || game->gameEnded() || !boss->isAlive()) {
        input.SetAnalogueAxes(glm::vec2(0.f));
        return;
    }
    // Its axes are Classic steering's; a player's Direct choice must not bend them.
    boss->SetSteeringMode(SteeringMode::Classic);
    glm::vec3 heading = ChooseHeading(*boss);

    // A boss pressed against a wall turns aside for a moment instead of pushing on.
    const glm::vec3 here = boss->transform().position();
    const float dt = Time::deltaTime();
    if (glm::distance(here, _lastPosition) < 0.01f && glm::dot(heading, heading) > 0.5f) {
        _stuckTime += dt;
    } else {
        _stuckTime = 0.f;
    }
    _lastPosition = here;
    if (_stuckTime > 0.6f) {
        _detourTime = 1.2f;
        _detourSign = -_detourSign;
        _stuckTime = 0.f;
    }
    if (_detourTime > 0.f) {
        _detourTime -= dt;
        const glm::vec3 f = Flat(boss->transform().forward());
        heading = glm::vec3(f.z * _detourSign, 0.f, -f.x * _detourSign);
    }
    input.SetAnalogueAxes(AxesToward(boss->transform().forward(), heading));
}

void Autopilot::OnDisable() { engine().input().SetAnalogueAxes(glm::vec2(0.f)); }

}  // namespace horde
