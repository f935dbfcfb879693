#pragma once

#include "game/creatures/ZombieBossController.h"

namespace horde {

class FakePlayer;

/// A computer-controlled boss, played for one bot player.
class FakeCharacterController : public ZombieBossController {
public:
    const FakePlayer* playerData() const { return _playerData; }
    void SetPlayerData(const FakePlayer* player) { _playerData = player; }

protected:
    const FakePlayer* _playerData = nullptr;
};

}  // namespace horde
