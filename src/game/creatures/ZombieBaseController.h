#pragma once

#include "game/creatures/UnitController.h"

namespace horde {

/// What bosses and minions share: biting humans and fighting enemy zombies.
class ZombieBaseController : public UnitController {};

}  // namespace horde
