#include "game/creatures/ZombieMinionController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/RagdollController.h"
#include "game/creatures/UnitWorld.h"
#include "game/creatures/ZombieBossController.h"
#include "game/data/Constant.h"
#include "game/data/CreatureData.h"
#include "game/data/DataManager.h"

namespace horde {

namespace {
constexpr float DecisionWaitMin = 0.1f;
constexpr float DecisionWaitMax = 0.2f;
// A minion of the player's team looks for targets on every third pass, one of another team on
// every fifth and only near the player's boss, where somebody can see it.
constexpr int OwnTeamSearchAfter = 2;
constexpr int OtherTeamSearchAfter = 4;
// Near enough to its point it walks; beyond, it hurries by a quarter of its speed per unit.
constexpr float CatchUpPerUnit = 0.25f;
constexpr float CatchUpOffset = 0.2f;
// Stopping distances: on its point it may stand a unit off; on prey it closes in for the bite.
constexpr float FollowPointStop = 1.f;
constexpr float TargetStop = 0.1f;
constexpr float EscapeLifetime = 5.f;
}  // namespace

bool ZombieMinionController::isGiant() const { return _data && _data->isGiant; }

void ZombieMinionController::SetBoss(ZombieBossController* boss) { _boss = boss; }

void ZombieMinionController::SetupBoss(ZombieBossController* bossZombie) {
    _boss = bossZombie;
    if (!isGiant()) Setup(static_cast<int>(CreatureEnum::MinionZombie));
}

void ZombieMinionController::SetFollowPoint(Transform* followPoint) {
    _trfFollowPoint = followPoint ? &followPoint->sceneObject() : nullptr;
}

float ZombieMinionController::hpMax() const {
    if (isGiant()) return _data->hp;
    if (const ZombieBossController* b = _boss.get()) return b->hpMax() * BossStatShare;
    return _data ? _data->hp : 0.f;
}

float ZombieMinionController::attackPower() const {
    if (isGiant()) return _data->attackPower;
    if (const ZombieBossController* b = _boss.get()) return b->attackPower() * BossStatShare;
    return _data ? _data->attackPower : 0.f;
}

void ZombieMinionController::Start() {
    // By now a boss has usually taken it in through Infect; a minion without one still needs
    // its team's colours.
    ZombieBaseController::Start();
    if (!_boss) SetTeam(_teamId);
    StartRoutine(IESlowUpdate());
    if (Animator* anim = _animator.get()) {
        anim->Play("Rise", 0);
        anim->Play("Rise", 1);
    }
}

void ZombieMinionController::Update() {
    ZombieBaseController::Update();
    if (_removedFromGame) return;
    if (SceneObject* point = _trfFollowPoint.get()) {
        _distanceToFollowPoint = glm::distance(transform().position(), point->transform().position());
    }
    NavAgent* agent = _navMeshAgent.get();
    if (!agent || !_data) return;
    const ZombieBossController* b = _boss.get();
    const CreatureData* bossRecord = b ? b->data() : nullptr;
    if (!bossRecord) return;
    // The boss's record speed, without the enemy rate: a horde of a slowed boss still keeps up.
    const float s = bossRecord->moveSpeed;
    const float d = _distanceToFollowPoint;
    if (!_nearestHuman && !_nearestEnemyZombie && d >= SpeedUpRange) {
        const float factor =
            std::clamp(1.f + CatchUpPerUnit * d - CatchUpOffset, 1.f, Constant::MinionFollowSpeedLimitRatio);
        agent->SetSpeed(factor * s);
    } else {
        agent->SetSpeed(s);
    }
}

void ZombieMinionController::Infect(ZombieMinionController* newZombieMinion) {
    if (newZombieMinion) newZombieMinion->SetTeam(_teamId);
    if (ZombieBossController* b = _boss.get()) b->AddMinion(newZombieMinion);
}

bool ZombieMinionController::SetDestination(glm::vec3 destination) {
    return ZombieBaseController::SetDestination(destination);
}

void ZombieMinionController::HeadFor(glm::vec3 position, float stoppingDistance) {
    SetDestination(position);
    if (NavAgent* agent = _navMeshAgent.get()) agent->SetStoppingDistance(stoppingDistance);
}

void ZombieMinionController::OnDie() {
    ZombieBaseController::OnDie();
    if (ZombieBossController* b = _boss.get()) b->OnMinionDie(this);
}

void ZombieMinionController::BeKilledByExplosion(const DamageInfo& damage) {
    if (_teamId != DataManager::commonData().selectedTeamId) return;
    RagdollController* ragdoll = _ragdollController.get();
    if (!ragdoll) return;
    // The animator would keep posing the bones over the ragdoll.
    if (Animator* anim = _animator.get()) anim->SetEnabled(false);
    ragdoll->Activate();
    ragdoll->ApplyExplosionForce(damage.sourcePosition);
}

void ZombieMinionController::Escape() {
    if (_removedFromGame) return;
    _removedFromGame = true;
    UnitWorld* world = UnitWorld::instance();
    SceneObject* target = nullptr;
    if (world && !world->trfEscapeTargets().empty()) {
        const auto& targets = world->trfEscapeTargets();
        target = targets[static_cast<std::size_t>(Random::Range(0, static_cast<int>(targets.size())))].get();
    }
    if (!target) {
        // Nowhere to run: it dies where it stands on the next frame.
        _hp = 0.f;
        return;
    }
    if (NavAgent* agent = _navMeshAgent.get()) agent->SetSpeed(Constant::ZombieEscapeSpeed);
    SetDestination(target->transform().position());
    StartRoutine(IESelfDestroy(EscapeLifetime));
    if (MeshRenderer* sign = _meshMinimapSign.get()) sign->sceneObject().SetActive(false);
}

Routine ZombieMinionController::IESlowUpdate() {
    int count = 0;
    for (;;) {
        co_await WaitSeconds{Random::Range(DecisionWaitMin, DecisionWaitMax)};
        if (_removedFromGame || !isAlive()) co_return;
        // Still rising, or busy with a bite: the pass is skipped and does not count.
        if (_currentState == CreatureState::Rise || isBiting()) continue;

        ZombieBossController* b = _boss.get();
        if (!_trfFollowPoint && b) SetFollowPoint(b->GetFollowPoint(this));
        SceneObject* point = _trfFollowPoint.get();
        _followPointIsNull = point == nullptr;

        if (HumanController* h = _nearestHuman.get(); h && !h->isAlive()) _nearestHuman = nullptr;
        if (ZombieBaseController* z = _nearestEnemyZombie.get(); z && !z->isAlive()) _nearestEnemyZombie = nullptr;

        UnitWorld* world = UnitWorld::instance();
        if (!world) continue;
        const glm::vec3 own = transform().position();

        bool search = false;
        if (_teamId == DataManager::commonData().selectedTeamId) {
            if (count > OwnTeamSearchAfter) {
                count = 0;
                search = true;
            }
        } else if (count > OtherTeamSearchAfter) {
            if (const MainCharacterController* player = world->mainChar()) {
                count = 0;
                search = glm::distance(player->transform().position(), own) <= Constant::HumanActiveRange;
            }
        }
        if (search) {
            // Only prey near its point: a minion may not be drawn away from the horde.
            const glm::vec3 root = point ? point->transform().position() : glm::vec3(0.f);
            UnitController* found = world->GetNearestUnit(own, true, _teamId, root, point ? FollowRange : -1.f);
            _nearestUnit = found;
            if (auto* human = dynamic_cast<HumanController*>(found)) {
                _nearestHuman = human;
            } else if (auto* zombie = dynamic_cast<ZombieBaseController*>(found)) {
                _nearestEnemyZombie = zombie;
            }
        }
        ++count;

        if (UnitController* target = _nearestUnit.get()) {
            _distanceToHumanTarget = glm::distance(target->transform().position(), own);
            if (_distanceToHumanTarget <= VisionRange) {
                if (point && _distanceToFollowPoint >= FollowRange) {
                    // Strayed too far from the horde: drop the prey and go back.
                    _nearestHuman = nullptr;
                    _nearestUnit = nullptr;
                    _nearestEnemyZombie = nullptr;
                    HeadFor(point->transform().position(), FollowPointStop);
                } else {
                    HeadFor(target->transform().position(), TargetStop);
                }
            } else if (point) {
                _nearestUnit = nullptr;
                HeadFor(point->transform().position(), FollowPointStop);
            }
            // Both act only within reach, so calling them on every pass of a chase is cheap.
            if (UnitController* still = _nearestUnit.get(); still && _distanceToHumanTarget <= VisionRange) {
                if (auto* human = dynamic_cast<HumanController*>(still)) {
                    _nearestHuman = human;
                    BiteCurrentHuman(human);
                } else if (auto* zombie = dynamic_cast<ZombieBaseController*>(still)) {
                    _nearestEnemyZombie = zombie;
                    Attack(zombie, true);
                }
            }
        }
        if (!_nearestUnit && point) HeadFor(point->transform().position(), FollowPointStop);
    }
}

}  // namespace horde
