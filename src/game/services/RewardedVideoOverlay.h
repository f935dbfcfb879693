#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class AdService;
class Image;
class SceneObject;
class TextLabel;

/// Draws the local video service's "video" while one plays: a full-screen dark cover that takes
/// every press, a countdown, a progress bar, and a Skip button once the video may be skipped.
/// It follows the service's state each frame, so it works while the game is paused. Back is the
/// video's while it plays (it skips once Skip shows) and never reaches the screen below.
class RewardedVideoOverlay : public Component {
public:
    void Awake() override;
    void Update() override;
    void OnBtnSkipClick();

    /// Shown only while a video plays; its image covers the screen and blocks input below.
    Ref<SceneObject> _objRoot;
    Ref<TextLabel> _lblCountdown;
    /// Says the video is a test one when the service was initialised in test mode.
    Ref<SceneObject> _objTestBadge;
    Ref<Image> _imgProgress;
    Ref<SceneObject> _objBtnSkip;

private:
    AdService* _service = nullptr;
    int _shownSeconds = -1;  // the countdown text is rebuilt only when this changes
};

}  // namespace horde
