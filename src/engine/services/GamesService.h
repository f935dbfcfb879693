#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"

namespace horde {

/// The games service (sign-in, leaderboards). None exists on this platform, so this one is
/// local: sign-in answers on the next frame, successfully unless the game runs offline.
class GamesService : public EngineService {
public:
    void OnStage(FrameStage stage, float dt) override;

    void SetOffline(bool offline) { _offline = offline; }
    void SetDebugLog(bool on) { _debugLog = on; }
    /// Makes this the platform's score and leaderboard provider.
    void Activate();
    bool activated() const { return _activated; }
    /// Asks for the player's sign-in; `onResult(success)` runs on the main thread on a later frame.
    void Authenticate(std::function<void(bool)> onResult);
    bool authenticated() const { return _authenticated; }

private:
    std::vector<std::function<void(bool)>> _pending;
    bool _offline = false;
    bool _debugLog = false;
    bool _activated = false;
    bool _authenticated = false;
};

}  // namespace horde
