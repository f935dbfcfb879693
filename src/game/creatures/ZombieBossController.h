#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/creatures/ZombieBaseController.h"

namespace horde {

class HumanController;
class RagdollController;
class SceneObject;
class Transform;
class ZombieMinionController;

/// What the player's boss and the computer-controlled bosses share: a model chosen at run time
/// from the creature record, stats cut down for every team but the player's, a horde of minions
/// that keep to a wedge of follow points behind the boss, a tenth of the health back for every
/// finished bite, and a death that scatters the horde and may leave a giant for the killer.
class ZombieBossController : public ZombieBaseController {
public:
    /// Share of hpMax that a finished bite gives back.
    static constexpr float BiteHealRatio = 0.1f;
    /// The appearance effect plays this long before the giant stands up in it.
    static constexpr float GiantAppearDelay = 0.8f;
    static constexpr const char* GiantAppearFxPath = "FX/FxGiantAppear";

    /// The size of the horde: the length of the minion list.
    int minionCount() const { return static_cast<int>(_listMinion.size()); }

    /// Bosses of every team but the player's play with these cut down by the enemy rates.
    float hpMax() const override;
    float moveSpeed() const override;
    float attackSpeed() const override;
    float attackPower() const override;

    /// Puts the model of creature `modelId` under the model root and takes its animator, skin,
    /// ragdoll and voice. Called before Setup(modelId).
    void SetupModel(int modelId);
    /// Takes a minion into the horde; follow points are laid out only when the horde outgrows
    /// them, and then every minion is given the point of its index.
    virtual void AddMinion(ZombieMinionController* zombieMinionController);
    /// The point of the minion's index (a minion not in the horde is treated as the last one),
    /// or the last point when the horde has outgrown the formation; null without points.
    Transform* GetFollowPoint(const ZombieMinionController* zombieMinionController) const;
    /// A minion died: it leaves the horde. Null is ignored.
    void OnMinionDie(ZombieMinionController* deadMinion);

    void Update() override;
    void OnZombieAppear() override;
    /// The bite ends and heals BiteHealRatio of hpMax, never above it.
    void OnBiteEnd() override;
    void Infect(ZombieMinionController* newZombieMinion) override;
    void OnAnimatorStateEnter(CreatureState state) override;
    Color GetMinimapSignColor() const override;
    void OnDie() override;
    /// Removes the body after `time` seconds; when a zombie team dealt the killing blow, a random
    /// giant rises from it first and joins the killer's horde. The player's boss replaces this.
    Routine IESelfDestroy(float time) override;

    /// Template wiring: the parent of the follow points (a child of the boss, so the formation
    /// moves and turns with it) and the object the model is instantiated under.
    void SetTemplateRoots(SceneObject* trfFollowPointRoot, SceneObject* trfModelRoot);

protected:
    /// The boss plays for the player's own team, whose stats are not cut down.
    bool isOwnTeam() const;

    Ref<SceneObject> _trfFollowPointRoot;
    Ref<SceneObject> _trfModelRoot;
    Ref<RagdollController> _ragdollController;
    /// Point i belongs to the minion at index i of _listMinion.
    std::vector<Ref<SceneObject>> _listFollowPoint;
    /// The horde in joining order.
    std::vector<Ref<ZombieMinionController>> _listMinion;
    /// Humans no path was found to; the computer-controlled bosses skip them.
    std::vector<Ref<HumanController>> _unreachableHumans;
    Ref<HumanController> _nearestFoundHuman;
    Ref<ZombieBaseController> _nearestEnemyZombie;
};

}  // namespace horde
