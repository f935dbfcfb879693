#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

/// The result screen: rank, cause of death and the reward of the match just played.
class ResultSceneController : public Component {
public:
    static ResultSceneController* instance() { return _instance; }
    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

    /// Shows the result of a match that lasted `gameTime` seconds.
    void Show(float gameTime);
    void Hide();
    float gameTime() const { return _gameTime; }

protected:
    float _gameTime = 0.f;

public:
    Ref<SceneObject> _objRoot;

private:
    static inline ResultSceneController* _instance = nullptr;
};

}  // namespace horde
