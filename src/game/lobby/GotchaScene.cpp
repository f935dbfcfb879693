#include "game/lobby/GotchaScene.h"

#include "game/flow/GlobalManager.h"

namespace horde {

void GotchaScene::Show() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(true);
}

void GotchaScene::Hide() {
    StopAllRoutines();
    if (SceneObject* root = _objRoot.get()) root->SetActive(false);
}

void GotchaScene::OnBtnBackClick() {
    StopAllRoutines();
    if (GlobalManager* shell = GlobalManager::instance()) shell->ReturnToMainScene();
}

}  // namespace horde
