// Spawning of the ten bosses and of the humans during a match.
#include "game/match/GameController.h"

namespace horde {

void GameController::SpawnPlayers() {
    // The bosses and their scores arrive with the city map and its creatures.
}

Routine GameController::IEGenerateHumans() { co_return; }

}  // namespace horde
