#include "game/lobby/TitleZombieController.h"

namespace horde {

// Placeholder until the lobby lands (being written now).
void TitleZombieController::OnEnable() {}
void TitleZombieController::Update() {}

}  // namespace horde
