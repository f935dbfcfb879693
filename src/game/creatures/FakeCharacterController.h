#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavPath.h"
#include "game/creatures/ZombieBossController.h"

namespace horde {

class FakePlayer;
class HPBarController;
class TextLabel;

/// A computer-controlled boss, played for one bot player. Every 0.1 to 0.2 s it decides, in
/// this order: head for the centre during the last shrink; hunt the team of its priority target;
/// fight or flee an enemy zombie in sight by comparing hordes (its rival, the last boss that hit
/// it, is always fought); otherwise hunt the nearest reachable human inside the safe circle.
class FakeCharacterController : public ZombieBossController {
public:
    const FakePlayer* playerData() const { return _playerData; }
    /// Keeps the bot player only, without dressing the boss (the match's own bookkeeping).
    void SetPlayerData(const FakePlayer* player) { _playerData = player; }
    /// Keeps the bot player, shows its name and builds and sets up the boss it leads.
    void SetFakePlayerData(const FakePlayer* fakePlayer);
    /// Makes `priorityTarget` the boss whose team this one hunts before anything else.
    virtual void SetHighestPriorityTarget(ZombieBossController* priorityTarget) {
        _highestPriorityTarget = priorityTarget;
    }
    ZombieBossController* highestPriorityTarget() const { return _highestPriorityTarget.get(); }
    /// The last boss that hit it.
    ZombieBossController* rival() const { return _rival.get(); }

    void Start() override;
    void Update() override;
    void SetTeam(int newTeamId) override;
    /// A boss that lands a blow becomes the rival; a minion's blow changes nothing.
    void ReceiveDamage(const DamageInfo& damage) override;
    /// Heads for the enemy; with a horde of its own it stops FakePlayerSafeDistance short of it,
    /// on its own side, and lets the horde go in.
    void ChaseEnemy(ZombieBaseController* enemyZombie);

    /// Writes the decision log (information lines).
    bool showDebug = false;
    /// The spawn point it was placed on.
    Ref<SceneObject> trfSpawnPos;

    // --- set by the template ---
    Ref<HPBarController> _hpBar;
    Ref<TextLabel> _lblName;

protected:
    Routine IESlowUpdate();
    void DebugLog(const char* line) const;

    NavPath _pathToHumanTarget;
    bool _firstEnable = false;
    const FakePlayer* _playerData = nullptr;
    Ref<ZombieBossController> _rival;
    Ref<ZombieBossController> _highestPriorityTarget;
};

}  // namespace horde
