#include "game/lobby/CharacterInfoGroupController.h"

namespace horde {

// Placeholder until the stat bars land (being written now).
void CharacterInfoGroupController::Set(const CreatureData* creatureData) { _data = creatureData; }

}  // namespace horde
