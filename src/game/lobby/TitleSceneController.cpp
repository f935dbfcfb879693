#include "game/lobby/TitleSceneController.h"

namespace horde {

void TitleSceneController::Show() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(true);
}

void TitleSceneController::Hide() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(false);
}

}  // namespace horde
