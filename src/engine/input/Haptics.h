#pragma once

#include <functional>

#include "engine/core/EngineService.h"

namespace horde {

/// The device's vibration, for feedback a player feels in the hand. The platform installs where
/// requests go: the web build hands them to the browser's `navigator.vibrate` (WebHaptics),
/// where there is one. The desktop installs nothing, so requests are counted and go nowhere; a
/// gamepad's rumble is left alone there, as the game's feedback is meant for a phone in the hand.
class Haptics : public EngineService {
public:
    void OnStage(FrameStage, float) override {}

    /// One vibration of `milliseconds` (clamped to 1..1000); a new one replaces one still
    /// running, as a phone's vibrator does.
    void Vibrate(int milliseconds);

    /// Requests made so far, and the length of the last, wherever they went.
    int requests() const { return _requests; }
    int lastMilliseconds() const { return _lastMilliseconds; }

    /// Installed by the platform; empty where the device cannot vibrate.
    std::function<void(int milliseconds)> vibrate;

private:
    int _requests = 0;
    int _lastMilliseconds = 0;
};

}  // namespace horde
