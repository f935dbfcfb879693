// The shrinking safe circle of the match: its phases, drain and countdown.
#include "game/match/GameController.h"

namespace horde {

Routine GameController::IEDeadzoneShrink() { co_return; }

Routine GameController::IEDeadzoneDamage() { co_return; }

void GameController::UpdateShrinkCountdown() {}

}  // namespace horde
