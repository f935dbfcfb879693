/*
 * Runs a computer-controlled boss on two tracks: Update refreshes the health bar every frame,
 * while the routine begun in Start takes the decisions after short random waits. A pass tries the
 * last-shrink gathering, the priority target, the nearest enemy and then humans, and an earlier
 * choice that takes hold ends the pass. The parts meet in shared members: ReceiveDamage stores the
 * rival that the routine later exempts from the comparison of strength, and a null
 * `_nearestEnemyZombie` is what opens the hunt for humans.
 */
#include "game/creatures/FakeCharacterController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/Direction.h"
#include "game/creatures/HPBarController.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/UnitWorld.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/FakePlayer.h"

namespace horde {

namespace {
// Seconds between two decisions.
constexpr float SlowUpdateMin = 0.1f;
constexpr float SlowUpdateMax = 0.2f;
// A horde this much bigger than ours (and any horde at all while ours is smaller than
// MinHordeToFight) sends the boss running.
constexpr float StrengthMargin = 1.2f;
constexpr int MinHordeToFight = 2;
// Last shrink: the bosses gather at the mesh point near the centre, searched on the first
// walkable area only, and stop once within this share of the zone's diameter.
constexpr NavAreaMask FirstAreaOnly = 1;
constexpr float GatherShareOfDiameter = 1.f / 3.f;
}  // namespace

// A null player, or one without a record, blanks the name label; a null one also returns before
// the model and the setup are touched.
void FakeCharacterController::SetFakePlayerData(const FakePlayer* fakePlayer) {
    _playerData = fakePlayer;
    const FakePlayerData* record = fakePlayer ? fakePlayer->data() : nullptr;
    if (TextLabel* label = _lblName.get()) label->SetText(record ? record->name : std::string());
    if (!fakePlayer) return;
    SetupModel(fakePlayer->bossId());
    Setup(fakePlayer->bossId());
}

void FakeCharacterController::Start() {
    ZombieBossController::Start();
    StartRoutine(IESlowUpdate());
}

void FakeCharacterController::SetTeam(int newTeamId) {
    ZombieBossController::SetTeam(newTeamId);
    // The base call comes first because the bar is given `_teamId`, not the argument.
    if (HPBarController* bar = _hpBar.get()) bar->SetTeam(_teamId);
}

void FakeCharacterController::ReceiveDamage(const DamageInfo& damage) {
    ZombieBossController::ReceiveDamage(damage);
    // A hit with an empty attacker casts to null as well, so the earlier rival stays.
    if (auto* boss = dynamic_cast<ZombieBossController*>(damage.attacker.get())) _rival = boss;
}

void FakeCharacterController::ChaseEnemy(ZombieBaseController* enemyZombie) {
    if (!enemyZombie) return;
    const glm::vec3 enemy = enemyZombie->transform().position();
    if (minionCount() == 0) {
        SetDestination(enemy);
        return;
    }
    // The goal lies on the line from the enemy to this boss. With the enemy at x = 0, the boss at
    // x = 10 and a safe distance of 4, say, it is x = 4; a boss already at x = 2 would back off to
    // the same point.
    SetDestination(enemy + Constant::FakePlayerSafeDistance * Direction::Unit(transform().position() - enemy));
}

void FakeCharacterController::Update() {
    ZombieBossController::Update();
    HPBarController* bar = _hpBar.get();
    if (!bar) return;
    const float max = hpMax();
    // The check avoids dividing by a zero maximum and shows an empty bar instead.
    bar->Set(max > 0.f ? _hp / max : 0.f);

    // The bar faces away from the camera the player watches through, so it reads square on.
    const UnitWorld* world = UnitWorld::instance();
    const MainCharacterController* player = world ? world->mainChar() : nullptr;
    if (!player) return;
    const Transform* camera = nullptr;
    if (Constant::CameraControlMode == CameraMode::Back) {
        camera = player->trfBackCamera();
    } else if (const Camera* top = player->topCamera()) {
        camera = &top->transform();
    }
    if (!camera) return;
    const glm::vec3 away = bar->transform().position() - camera->position();
    // A camera right at the bar gives no direction, and LookRotation could not normalise a zero
    // vector.
    if (glm::dot(away, away) > 1e-10f) bar->transform().SetRotation(Direction::LookRotation(away));
}

void FakeCharacterController::DebugLog(const char* line) const {
    if (showDebug) Log::Info(line);
}

Routine FakeCharacterController::IESlowUpdate() {
    while (true) {
        // The wait heads the loop so that every `continue` below still passes through it; a pass
        // that skipped it would repeat without yielding.
        co_await WaitSeconds{Random::Range(SlowUpdateMin, SlowUpdateMax)};
        // The agent is switched on after the first wait, not in Start. The flag is set even when
        // there is no agent, so this is tried once only.
        if (!_firstEnable) {
            if (NavAgent* agent = _navMeshAgent.get()) agent->SetEnabled(true);
            _firstEnable = true;
        }
        // Death ends the routine, whereas the conditions below only skip the current pass.
        if (!isAlive()) co_return;

        UnitWorld* world = UnitWorld::instance();
        if (_currentState == CreatureState::Rise || isBiting() || !world || world->gameEnded()) {
            continue;
        }
        const glm::vec3 own = transform().position();

        // Last shrink: everyone gathers at the centre and nothing else counts until there.
        if (world->isLastShrink()) {
            const NavWorld* nav = engine().FindService<NavWorld>();
            const NavMesh* mesh = nav ? nav->mesh() : nullptr;
            const Transform* zone = world->trfDeadZone();
            const std::optional<NavHit> centre =
                mesh && zone ? mesh->SamplePosition(zone->position(), Constant::FinalShrinkSafeDistance, FirstAreaOnly)
                             : std::nullopt;
            // With a zone scale of 30 the boss keeps heading in while it is more than 10 units
            // from the centre. Closer than that, or when no centre is found, the pass goes on to
            // the ordinary choices.
            if (centre &&
                glm::distance(own, centre->position) > world->currentDeadZoneScale() * GatherShareOfDiameter) {
                SetDestination(centre->position);
                continue;
            }
        }

        if (ZombieBossController* priority = _highestPriorityTarget.get(); priority && priority->isAlive()) {
            // The priority boss only supplies the team; the one attacked is that team's zombie
            // nearest to this boss. The pass ends here even when none is found.
            _nearestEnemyZombie = world->GetNearestZombieOfTeam(own, priority->teamId());
            if (ZombieBaseController* enemy = _nearestEnemyZombie.get()) {
                ChaseEnemy(enemy);
                Attack(enemy, true);
            }
            continue;
        }

        _nearestEnemyZombie = world->GetNearestZombie(own, _teamId, true);
        if (ZombieBaseController* enemy = _nearestEnemyZombie.get()) {
            DebugLog("There is enemy");
            glm::vec3 toThreat = enemy->transform().position() - own;
            if (glm::length(toThreat) > Constant::FakePlayerVisionRange) {
                DebugLog("The enemy is outside of the vision");
                // Forgetting an enemy out of sight lets the pass go on to humans.
                _nearestEnemyZombie = nullptr;
            } else {
                DebugLog("Distance to enemy is smaller than vision");
                // A horde is as strong as its boss's following; a stray minion counts alone.
                int strength = 1;
                ZombieBossController* enemyBoss = dynamic_cast<ZombieBossController*>(enemy);
                if (enemyBoss) {
                    strength = enemyBoss->minionCount();
                } else if (auto* minion = dynamic_cast<ZombieMinionController*>(enemy); minion && minion->boss()) {
                    enemyBoss = minion->boss();
                    strength = enemyBoss->minionCount();
                    // The flight is then directed away from the boss, although the distance to its
                    // minion decided whether the enemy was in sight.
                    toThreat = enemyBoss->transform().position() - own;
                }
                const bool rival = enemyBoss && _rival.get() == enemyBoss;
                const int horde = minionCount();
                // With 10 minions the limit is 10 * 1.2 = 12, so a strength of 12 is still fought
                // and 13 is fled. With 0 or 1 minions any enemy but the rival is fled, even one of
                // strength 0.
                if (!rival && (horde < MinHordeToFight ||
                               static_cast<float>(horde) * StrengthMargin < static_cast<float>(strength))) {
                    DebugLog("The enemy is stronger! Run!");
                    _currentAttackingZombie = nullptr;
                    // Without this the check before the human search would end the pass. A human
                    // with a complete path then replaces the flight point set below.
                    _nearestEnemyZombie = nullptr;
                    StopAttack();
                    // One unit straight away from the threat, renewed every pass.
                    SetDestination(own - Direction::Unit(toThreat));
                } else {
                    DebugLog("Attack the enemy");
                    ChaseEnemy(enemy);
                    Attack(enemy, true);
                    continue;
                }
            }
        }

        // Humans, when no enemy holds the boss: a fleeing boss turns to prey in the same pass.
        if (_nearestEnemyZombie) continue;
        _nearestFoundHuman = world->GetNearestHuman(own, true, &_unreachableHumans, true);
        HumanController* human = _nearestFoundHuman.get();
        if (!human) continue;
        DebugLog("Found human");
        if (NavAgent* agent = _navMeshAgent.get(); agent && agent->isActiveAndEnabled()) {
            DebugLog("Navmesh enabled");
            const glm::vec3 prey = human->transform().position();
            agent->CalculatePath(prey, _pathToHumanTarget);
            // Only a complete path sets the destination. Any other status puts the human on the
            // unreachable list, and the search through the list keeps it from being entered twice.
            if (_pathToHumanTarget.status() == NavPathStatus::Complete) {
                DebugLog("Found path to human");
                SetDestination(prey);
            } else if (std::find(_unreachableHumans.begin(), _unreachableHumans.end(), human) ==
                       _unreachableHumans.end()) {
                // Never tried again by this boss, even if it becomes reachable later.
                _unreachableHumans.emplace_back(human);
            }
        }
        // This is reached whatever the path search gave, and also when no agent is active.
        BiteCurrentHuman(human);
    }
}

}  // namespace horde
