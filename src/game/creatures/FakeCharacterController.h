#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/creatures/ZombieBossController.h"

namespace horde {

class FakePlayer;

/// A computer-controlled boss, played for one bot player.
class FakeCharacterController : public ZombieBossController {
public:
    const FakePlayer* playerData() const { return _playerData; }
    void SetPlayerData(const FakePlayer* player) { _playerData = player; }
    void SetFakePlayerData(const FakePlayer* player) { SetPlayerData(player); }
    /// The spawn point it was placed on.
    Ref<SceneObject> trfSpawnPos;
    /// Makes `target` the boss this one hunts before anything else.
    virtual void SetHighestPriorityTarget(ZombieBossController* target) { _highestPriorityTarget = target; }
    ZombieBossController* highestPriorityTarget() const { return _highestPriorityTarget.get(); }

protected:
    const FakePlayer* _playerData = nullptr;
    Ref<ZombieBossController> _highestPriorityTarget;
};

}  // namespace horde
