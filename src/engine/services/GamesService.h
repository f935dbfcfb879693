#pragma once

#include <cstdint>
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

    /// One best-list entry: a reported score and when it was reported (unix seconds).
    struct LeaderboardEntry {
        std::int64_t score = 0;
        std::int64_t reportedAt = 0;
    };
    /// Keeps reported scores in `store` (none keeps them in memory for this run only).
    void SetStore(class Preferences* store) { _store = store; }
    /// Reports `score` to the leaderboard `leaderboardId`; `onResult(success)` runs on a later frame.
    void ReportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> onResult);
    /// The best `count` scores of a leaderboard, best first.
    std::vector<LeaderboardEntry> TopScores(const std::string& leaderboardId, int count) const;
    /// Opens the leaderboard overlay on `leaderboardId`; the game draws it while it is open.
    void ShowLeaderboard(const std::string& leaderboardId);
    void CloseLeaderboard() { _shownLeaderboard.clear(); }
    /// The leaderboard whose overlay is open, or empty.
    const std::string& shownLeaderboard() const { return _shownLeaderboard; }

private:
    std::vector<std::function<void(bool)>> _pending;
    class Preferences* _store = nullptr;
    std::string _shownLeaderboard;
    bool _offline = false;
    bool _debugLog = false;
    bool _activated = false;
    bool _authenticated = false;
};

}  // namespace horde
