// Airstrikes of the match: bombs aimed at units outside the safe circle.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DeadZoneTimelineData.h"
#include "game/match/AirstrikeController.h"
#include "game/match/GameController.h"

namespace horde {

// Needs a current phase, which IEDeadzoneDamage checks before its call each frame. The counter
// restarts at 0 and drops the overshoot: with a 2 s interval reached at 2.03 s, the next pass
// comes a full 2 s later.
void GameController::AirstrikeStep() {
    _airstrikeTimeCount += Time::deltaTime();
    if (_airstrikeTimeCount < _currentDeadzone->airstrikeInterval) return;
    // The last pass's bombs are forgotten, not destroyed: they may still be falling.
    _listAirStrike.clear();
    _airstrikeTimeCount = 0.f;
    // A percentage rolled for each unit: at 25, about one in four of the living units outside the
    // circle is picked.
    const float chance = _currentDeadzone->airstrikeChance;
    for (std::size_t i = 0; i < _listHuman.size(); ++i) {
        HumanController* h = _listHuman[i].get();
        if (h && h->isAlive() && IsOutSideSafeZone(h->transform()) && Random::Range(0.f, 100.f) <= chance) {
            TrySpawnAirtrikeFx(h->transform().position());
        }
    }
    for (std::size_t i = 0; i < _listZombie.size(); ++i) {
        ZombieBaseController* z = _listZombie[i].get();
        if (z && z->isAlive() && IsOutSideSafeZone(z->transform()) && Random::Range(0.f, 100.f) <= chance) {
            TrySpawnAirtrikeFx(z->transform().position());
        }
    }
}

// A target close to a bomb of the same pass gets none of its own: with a radius of 3, two units
// standing 2 apart share one bomb.
void GameController::TrySpawnAirtrikeFx(glm::vec3 targetPos) {
    for (const auto& ref : _listAirStrike) {
        if (AirstrikeController* bomb = ref.get();
            bomb && glm::distance(bomb->transform().position(), targetPos) <= Constant::AirStrikeRadius) {
            return;
        }
    }
    if (!_layout._prefabAirstrikeBomb) return;
    SceneObject* root = _layout._trfAirstrikeRoot.get();
    SceneObject* obj = engine().Instantiate(*_layout._prefabAirstrikeBomb, root ? &root->transform() : nullptr);
    if (!obj) return;
    if (AirstrikeController* bomb = obj->GetComponent<AirstrikeController>()) _listAirStrike.emplace_back(bomb);
    // Later targets of the pass are measured against this position, so it must be set before the
    // next call.
    obj->transform().SetPosition(targetPos);
}

// Positions are tested when the bomb lands, not when it was aimed, so a unit that has got back
// into the circle is spared.
void GameController::DealAirstrikeDamageAt(glm::vec3 airstrikePos) {
    auto lethal = [&](UnitController& u) {
        u.ReceiveDamage(DamageInfo(nullptr, u.hpMax(), airstrikePos, DamageSourceType::Exploded));
    };
    for (std::size_t i = 0; i < _listHuman.size(); ++i) {
        HumanController* h = _listHuman[i].get();
        if (!h || !h->isAlive() || !IsOutSideSafeZone(h->transform())) continue;
        if (glm::distance(h->transform().position(), airstrikePos) <= Constant::AirStrikeRadius) lethal(*h);
    }
    MainCharacterController* player = _mainChar.get();
    for (std::size_t i = 0; i < _listZombie.size(); ++i) {
        ZombieBaseController* z = _listZombie[i].get();
        if (!z) continue;
        const bool isPlayer = z == player;
        // The dead player is let through for BeExplodedAfterDie below; other dead zombies are
        // skipped.
        if (!isPlayer && !z->isAlive()) continue;
        if (!IsOutSideSafeZone(z->transform())) continue;
        if (glm::distance(z->transform().position(), airstrikePos) > Constant::AirStrikeRadius) continue;
        if (!isPlayer) {
            lethal(*z);
        } else if (player->isAlive()) {
            // Stored before the damage, so that it is already in place for whatever the death sets
            // off.
            _crushingAirStrikePos = airstrikePos;
            lethal(*player);
        } else {
            player->BeExplodedAfterDie(airstrikePos);
        }
    }
}

}  // namespace horde
