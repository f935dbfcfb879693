#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

/// The summon screen: spends coins on a random boss, with rewarded-video rerolls.
class GotchaScene : public Component {
public:
    static GotchaScene* instance() { return _instance; }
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
    static inline GotchaScene* _instance = nullptr;
};

}  // namespace horde
