#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/creatures/CreatureState.h"
#include "game/creatures/UnitController.h"
#include "game/data/CreatureData.h"

namespace horde {

class ParticleEffect;
class ZombieBaseController;
class ZombieMinionController;

/// A wandering human, the prey of the game: it walks about at random, runs from zombies that
/// come near while the player's boss is about, and when bitten screams, bleeds, dies and rises
/// as a minion of the biter's team. Humans are team 0 and never attack.
class HumanController : public UnitController {
public:
    /// Within this straight-line distance of a zombie a human runs.
    static constexpr float FleeRange = 7.f;

    HumanController();

    bool isBiten() const { return _isBiten; }
    ZombieBaseController* attacker() const { return _attacker.get(); }
    /// The zombie it is running from.
    ZombieBaseController* insightZombie() const { return _insightZombie.get(); }
    const AudioClipPtr& deathSE() const { return _deathSE; }

    void Start() override;
    /// A zombie starts its bite: the first attacker keeps the human, later ones change nothing.
    void BeBiten(ZombieBaseController* attackZombie);
    /// The biter's bite clip has ended: the human dies now rather than at the end of its wait.
    void OnAfterBite();
    /// At the end of the death state the human goes, leaving its zombie form if it was bitten.
    virtual void OnAnimatorStateExit(CreatureState state);

    void SetupAnimSpeedAttack() override {}
    Color GetMinimapSignColor() const override;

    // --- set by the unit's template ---
    bool _isMale = false;
    CreatureEnum _initCreatureEnum = CreatureEnum::HumanGangster;
    /// The zombie form: an inactive child until the human rises.
    Ref<ZombieMinionController> _zombieController;
    /// An inactive child until the bite ends; it may carry its own AudioSource.
    Ref<ParticleEffect> _fxBloodSplash;

protected:
    Routine IESlowUpdate();
    Routine IERandomWalk();
    Routine IEDieAfterBite();
    /// Health 0 and the blood splash, whichever of the bite's end and the wait comes first.
    void DieOfBite();
    /// The record's own speed, not a stat that someone may have overridden.
    float RecordMoveSpeed() const { return _data ? _data->moveSpeed : 0.f; }

    bool _isBiten = false;
    Ref<ZombieBaseController> _attacker;
    Ref<ZombieBaseController> _insightZombie;
    bool _firstEnableNavmesh = false;
    AudioClipPtr _deathSE;
};

}  // namespace horde
