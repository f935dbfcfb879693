#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class Canvas;
class FadingGroup;

/// A modal window: fades in and out on real time (so it works while the game is paused), closes
/// on the Back key, and calls back whoever opened it once it is gone.
class BaseWindow : public Component {
public:
    void Awake() override;
    void Update() override;

    virtual void Show(std::function<void()> onCloseCallback);
    virtual void Hide();
    virtual void OnShowComplete() {}
    virtual void OnHideComplete() {}
    /// The close or cancel button, and the Back key.
    virtual void BtnClose();

    /// True once the fade-in has finished, until the fade-out has finished.
    bool isShowing() const;
    /// True from `Show` until the fade-out has finished: the window is on screen, fading or not,
    /// and the Back key is its business (it ignores Back while fading in).
    bool isOpen() const;

    Ref<FadingGroup> _cvgRoot;

protected:
    std::function<void()> _onClose;
    Ref<Canvas> _canvas;
};

}  // namespace horde
