#include "game/flow/ResultSceneController.h"

namespace horde {

void ResultSceneController::Show(float gameTime) {
    _gameTime = gameTime;
    if (SceneObject* root = _objRoot.get()) root->SetActive(true);
}

void ResultSceneController::Hide() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(false);
}

}  // namespace horde
