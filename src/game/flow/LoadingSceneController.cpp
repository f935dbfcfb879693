#include "game/flow/LoadingSceneController.h"

#include "game/flow/GlobalManager.h"

namespace horde {

void LoadingSceneController::Show() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(true);
}

void LoadingSceneController::Hide() {
    StopAllRoutines();
    if (SceneObject* root = _objRoot.get()) root->SetActive(false);
}

void LoadingSceneController::OnBtnBackClick() {
    StopAllRoutines();
    if (GlobalManager* shell = GlobalManager::instance()) shell->ReturnToMainScene();
}

}  // namespace horde
