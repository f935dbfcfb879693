#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

/// The matchmaking screen: draws the bot players of the next match and counts them in.
class LoadingSceneController : public Component {
public:
    static LoadingSceneController* instance() { return _instance; }
    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

    void Show();
    void Hide();
    /// The quit dialog's OK: back to the lobby.
    void OnBtnBackClick();
    Ref<SceneObject> _objRoot;

private:
    static inline LoadingSceneController* _instance = nullptr;
};

}  // namespace horde
