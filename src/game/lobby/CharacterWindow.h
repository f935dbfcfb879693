#pragma once

#include "game/lobby/BaseWindow.h"

namespace horde {

/// The lobby's boss browser: every boss in a row, the focused one through a render camera with
/// its name and stats, and the choice of the boss to play.
class CharacterWindow : public BaseWindow {
public:
};

}  // namespace horde
