#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/creatures/ZombieBaseController.h"

namespace horde {

class HumanController;
class RagdollController;
class SceneObject;
class Transform;
class ZombieBossController;

/// A zombie of a boss's horde: the risen form of a bitten human, or a giant risen from a dead
/// boss. It keeps to its follow point in the boss's wedge, catching up faster the farther it
/// lags, hunts humans and fights enemy zombies near that point, and runs off the map when its
/// boss dies.
class ZombieMinionController : public ZombieBaseController {
public:
    /// An ordinary minion's stats are this share of its boss's.
    static constexpr float BossStatShare = 0.3f;

    ZombieBossController* boss() const { return _boss.get(); }
    /// A record is present and marks a giant; giants keep their own record and stats.
    bool isGiant() const;

    /// Sets the boss and nothing else.
    void SetBoss(ZombieBossController* boss);
    /// Sets the boss and, unless this is a giant, the ordinary minion record.
    void SetupBoss(ZombieBossController* bossZombie);
    void SetFollowPoint(Transform* followPoint);
    /// Leaves the game and runs to a random escape point of the map, gone 5 s later; without
    /// escape points it dies where it stands on the next frame. Called when its boss dies.
    void Escape();

    float hpMax() const override;
    float attackPower() const override;
    void Start() override;
    void Update() override;
    /// A human this minion bit rises in its team and joins its boss, if it has one.
    void Infect(ZombieMinionController* newZombieMinion) override;
    bool SetDestination(glm::vec3 destination) override;
    void OnDie() override;
    /// The player's own minions are blown apart as ragdolls; all others die their usual death.
    void BeKilledByExplosion(const DamageInfo& damage) override;

    // --- set by the unit's template, may be empty ---
    Ref<RagdollController> _ragdollController;

protected:
    /// Decisions every 0.1 to 0.2 s: follow the point, search, chase, bite or fight.
    Routine IESlowUpdate();
    /// SetDestination, then the stopping distance for it.
    void HeadFor(glm::vec3 position, float stoppingDistance);

    Ref<SceneObject> _trfFollowPoint;
    Ref<HumanController> _nearestHuman;
    /// The target found by the last search.
    Ref<UnitController> _nearestUnit;
    float _distanceToHumanTarget = 0.f;
    /// Renewed every frame while it has a follow point.
    float _distanceToFollowPoint = 0.f;
    Ref<ZombieBaseController> _nearestEnemyZombie;
    Ref<ZombieBossController> _boss;
    bool _followPointIsNull = false;
};

}  // namespace horde
