#pragma once

#include "game/lobby/BaseWindow.h"

namespace horde {

/// The summon as a lobby window: the same three draws behind a flat reveal animation.
class GachaWindow : public BaseWindow {
public:
};

}  // namespace horde
