#pragma once

#include "game/creatures/ZombieBaseController.h"

namespace horde {

/// A boss that leads a horde of minions in formation.
class ZombieBossController : public ZombieBaseController {
public:
    int minionCount() const { return _minionCount; }

protected:
    int _minionCount = 0;
};

}  // namespace horde
