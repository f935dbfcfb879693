/*
 * Hands start-up to the shell, whose Awake must already have set the instance.
 */
#include "game/flow/FirstLoadSceneController.h"

#include "engine/core/Log.h"
#include "game/flow/GlobalManager.h"

namespace horde {

void FirstLoadSceneController::Start() {
    if (GlobalManager* shell = GlobalManager::instance()) {
        shell->ChangeToGameScene();
    } else {
        // Start does not retry, so no load is requested.
        Log::Error("Global manager is missing from the first-load scene!");
    }
}

}  // namespace horde
