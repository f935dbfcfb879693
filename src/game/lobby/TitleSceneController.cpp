#include "game/lobby/TitleSceneController.h"

namespace horde {

void TitleSceneController::Show() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(true);
}

void TitleSceneController::Hide() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(false);
}

// Placeholders until the lobby lands (being written now).
void TitleSceneController::SetupCharacterModel() {}
void TitleSceneController::TurnVolumeSmall() {}
void TitleSceneController::ResetVolume() {}

}  // namespace horde
