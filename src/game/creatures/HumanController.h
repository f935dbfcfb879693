#pragma once

#include "game/creatures/UnitController.h"

namespace horde {

/// A wandering human: flees zombies, dies when bitten and rises as a minion.
class HumanController : public UnitController {};

}  // namespace horde
