#pragma once

#include "game/creatures/UnitController.h"

namespace horde {

/// A wandering human: flees zombies, dies when bitten and rises as a minion.
class HumanController : public UnitController {
public:
    bool isBiten() const { return _isBiten; }

protected:
    bool _isBiten = false;
};

}  // namespace horde
