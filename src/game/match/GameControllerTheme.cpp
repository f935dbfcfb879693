// The look of the match: the day-time theme and the buildings that hide the player's boss.
#include "game/match/GameController.h"

namespace horde {

void GameController::UpdateGameTheme() {}

void GameController::UpdateViewObstruction() {}

}  // namespace horde
