#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/creatures/CreatureState.h"
#include "game/creatures/UnitController.h"

namespace horde {

class CapsuleCollider;
class HumanController;
class MeshRenderer;
class ZombieMinionController;

/// What every zombie shares, bosses and minions alike: biting humans and fighting zombies of
/// other teams, both driven through the model's animation. The code sets the "Bite" and
/// "Attack" bools; the clips answer through the model's AnimatorEventTransfer with the events
/// OnBiteStart, OnBiteEnd and DealDamage and with the enter and exit of marked states.
class ZombieBaseController : public UnitController {
public:
    static constexpr float AttackRange = 1.8f;
    /// A blow lands on a target that stepped back to a fifth beyond the reach (2.16), so an
    /// attack started at the edge is not lost to the target's own shuffle.
    static constexpr float AttackHitRange = AttackRange * 1.2f;
    static constexpr float BiteRange = 1.2f;
    /// How far a minion notices prey.
    static constexpr float VisionRange = 12.f;
    /// How far a minion may stray from its follow point.
    static constexpr float FollowRange = 10.f;
    /// Distance from its follow point beyond which a minion speeds up.
    static constexpr float SpeedUpRange = 1.f;

    ZombieBaseController();

    /// A biting human is set and alive.
    bool isBiting() const;
    /// An attacked zombie is set and alive.
    bool isAttacking() const;
    bool isBitingOrAttacking() const { return isBiting() || isAttacking(); }
    CreatureState currentState() const { return _currentState; }
    HumanController* currentBitingHuman() const { return _currentBitingHuman.get(); }
    ZombieBaseController* currentAttackingZombie() const { return _currentAttackingZombie.get(); }
    CapsuleCollider* capsuleCollider() const { return _capsuleCollider.get(); }

    /// Registers the zombie with the match; subclasses extend it.
    virtual void OnZombieAppear();
    void Start() override;
    /// Starts a bite when the human stands within BiteRange; the human is told at once.
    virtual void BiteCurrentHuman(HumanController* nearestHuman);
    virtual void ArrangeThePoseForBiting(glm::vec3 directionToTarget, HumanController* humanTarget);
    virtual void ArrangeThePoseForAttacking(glm::vec3 directionToTarget);
    /// Starts an attack when the target stands within AttackRange.
    virtual void Attack(ZombieBaseController* otherZombie, bool arrageThePose);
    /// Clip event: the bite's sound.
    virtual void OnBiteStart();
    /// Clip event: the bitten human dies and the zombie walks on.
    virtual void OnBiteEnd();
    virtual void OnAnimatorStateEnter(CreatureState state);
    virtual void OnAnimatorStateExit(CreatureState state);
    /// Gives a freshly risen minion this zombie's team. Bosses take it into their horde.
    virtual void Infect(ZombieMinionController* newZombieMinion);
    virtual void StopAttack();
    virtual void StartAttack();
    virtual void StopBite();
    virtual void StartBite();
    /// Waits `time` seconds of game time, then destroys the zombie's object.
    virtual Routine IESelfDestroy(float time);
    /// Makes the zombie a kinematic body that the pointer can press (the player's horde).
    virtual void SetRigidbody();

    void Update() override;
    void SetTeam(int newTeamId) override;
    Color GetMinimapSignColor() const override;
    void OnDie() override;

    /// Clip event of the attack: the blow lands on a target still within AttackHitRange.
    void DealDamage();
    /// Makes the pointer collider once; later calls do nothing.
    void SetupCollider();
    /// What a press on a zombie should do is not decided yet: nothing.
    void OnEventMouseDown() {}

    // --- set by the unit's template (bosses: by their model) ---
    Ref<MeshRenderer> _skinMesh;

protected:
    Ref<HumanController> _currentBitingHuman;
    Ref<ZombieBaseController> _currentAttackingZombie;
    CreatureState _currentState = CreatureState::Rise;
    Ref<CapsuleCollider> _capsuleCollider;
};

}  // namespace horde
