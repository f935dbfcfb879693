#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class TextLabel;

/// The 3-2-1 countdown before a match, with the control guide and a button that skips it.
class GamePrepareController : public Component {
public:
    /// Starts the countdown; `onCompleteCallback` runs once when it ends or is skipped.
    void Show(std::function<void()> onCompleteCallback);
    void OnBtnEndPrepareClick();

    Ref<TextLabel> _lblPrepareCount;
    Ref<SceneObject> _objPrepareCounter;
    Ref<SceneObject> _objControllerGuide;
    Ref<SceneObject> _objBtnEndPrepare;
    Ref<SceneObject> _objControlCanvas;

private:
    Routine IECountdown();
    void Finish();
    void FadeLabel(float alpha, float duration, float delay);

    std::function<void()> _onComplete;
    RoutineId _countdown = 0;
};

}  // namespace horde
