#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

/// The lobby: the selected boss in its small scene, and the doors to play, summon and browse.
class TitleSceneController : public Component {
public:
    static TitleSceneController* instance() { return _instance; }
    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

    /// Runs the lobby's set-up, then shows it.
    void Show();
    void Hide();
    /// Rebuilds the selected boss's model in the lobby.
    void SetupCharacterModel();
    /// Fades the lobby boss's voice out while the character window is open.
    void TurnVolumeSmall();
    /// Puts the lobby boss's voice back at its level at once.
    void ResetVolume();
    Ref<SceneObject> _objRoot;

private:
    static inline TitleSceneController* _instance = nullptr;
};

}  // namespace horde
