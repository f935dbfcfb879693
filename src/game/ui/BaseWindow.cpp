/*
 * A window's state lives in two flags of its root group: whether it is interactable and whether
 * its object is active. Show stores the callback and starts the fade-in, while a close request
 * goes through BtnClose to Hide. When the fade-out ends, the object is switched off first, then
 * the hook runs, then the stored callback.
 */
#include "game/ui/BaseWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "game/audio/SoundManager.h"

namespace horde {

namespace {
constexpr float ShowDuration = 0.5f;
constexpr float HideDuration = 0.35f;
}  // namespace

void BaseWindow::Awake() {
    _canvas = sceneObject().GetComponentInParent<Canvas>();
    if (FadingGroup* root = _cvgRoot.get()) root->interactable = false;
}

void BaseWindow::Update() {
    if (Input::backPressed()) BtnClose();
}

bool BaseWindow::isShowing() const {
    const FadingGroup* root = _cvgRoot.get();
    return root && root->interactable;
}

bool BaseWindow::isOpen() const {
    const FadingGroup* root = _cvgRoot.get();
    return root && root->sceneObject().activeSelf();
}

void BaseWindow::Show(std::function<void()> onCloseCallback) {
    _onClose = std::move(onCloseCallback);
    FadingGroup* root = _cvgRoot.get();
    if (!root) return;
    root->FadeInThenInteract(ShowDuration, true);
}

void BaseWindow::Hide() {
    FadingGroup* root = _cvgRoot.get();
    if (!root) return;
    root->DOKill();
    // Puts the group at full opacity, so the fade-out starts from 1 even if Hide comes halfway
    // through a fade-in.
    root->SetAlpha(1.f);
    root->sceneObject().SetActive(true);
    // The fade may end after the window is gone, so the lambda holds a Ref and checks it instead
    // of capturing this.
    Ref<BaseWindow> self(this);
    root->DOFade(0.f, HideDuration, true).OnComplete([self] {
        BaseWindow* w = self.get();
        if (!w) return;
        if (FadingGroup* g = w->_cvgRoot.get()) {
            g->interactable = false;
            g->sceneObject().SetActive(false);
        }
        w->OnHideComplete();
        if (w->_onClose) w->_onClose();
    });
}

void BaseWindow::BtnClose() {
    if (!isShowing()) return;
    SoundManager::PlaySE("Click (6)", 1.f);
    Hide();
}

}  // namespace horde
