/*
 * Draws the ad service's current video by polling it each frame and touching the interface mostly
 * where a value has changed. No playback state is kept here except the last countdown number,
 * which also tells whether a video was on screen.
 */
#include "game/services/RewardedVideoOverlay.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"

namespace horde {

void RewardedVideoOverlay::Awake() { _service = &engine().Service<AdService>(); }

void RewardedVideoOverlay::Update() {
    const bool playing = _service->playing();
    if (SceneObject* root = _objRoot.get(); root && root->activeSelf() != playing) root->SetActive(playing);
    if (!playing) {
        // Back skips a video once it may be skipped, before the frame's game code runs; it
        // clicks like the button.
        if (_shownSeconds >= 0 && _service->skippedByBack()) SoundManager::PlaySE("Click (6)", 1.f);
        // With -1 the click above sounds at most once per video, and the next video's countdown,
        // at 0 or more, differs from it and is written at once.
        _shownSeconds = -1;
        return;
    }
    if (const int seconds = _service->secondsLeft(); seconds != _shownSeconds) {
        _shownSeconds = seconds;
        if (TextLabel* label = _lblCountdown.get()) label->SetText("Reward in " + std::to_string(seconds));
    }
    if (Image* bar = _imgProgress.get()) bar->SetFillAmount(_service->elapsed() / AdService::VideoLength);
    if (SceneObject* badge = _objTestBadge.get(); badge && badge->activeSelf() != _service->testMode()) {
        badge->SetActive(_service->testMode());
    }
    const bool canSkip = _service->canSkip();
    if (SceneObject* skip = _objBtnSkip.get(); skip && skip->activeSelf() != canSkip) skip->SetActive(canSkip);
}

// The cover stays up until Update finds that the service has stopped playing.
void RewardedVideoOverlay::OnBtnSkipClick() {
    SoundManager::PlaySE("Click (6)", 1.f);
    _service->Skip();
}

}  // namespace horde
