#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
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
    /// A leaderboard keeps at most this many of its best reports.
    static constexpr std::size_t MaxEntries = 100;

    /// Keeps reported scores in `store` (none keeps them in memory for this run only). Each
    /// leaderboard is one JSON value under "Leaderboard/<id>", flushed with every report.
    void SetStore(class Preferences* store);
    /// Where report dates come from (unix seconds); the wall clock unless a test sets one.
    void SetClock(std::function<std::int64_t()> clock) { _clock = std::move(clock); }
    /// Reports `score` to the leaderboard `leaderboardId`; `onResult(success)` runs on a later
    /// frame. Only a signed-in player's reports are kept; otherwise the answer is false.
    void ReportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> onResult);
    /// The best `count` scores of a leaderboard, best first; equal scores by earlier report.
    std::vector<LeaderboardEntry> TopScores(const std::string& leaderboardId, int count) const;
    /// Opens the leaderboard overlay on `leaderboardId`; the game draws it while it is open.
    void ShowLeaderboard(const std::string& leaderboardId);
    void CloseLeaderboard() { _shownLeaderboard.clear(); }
    /// The leaderboard whose overlay is open, or empty. While one is open the Back key belongs
    /// to it: at the start of a frame a Back press closes it and is taken from the game.
    const std::string& shownLeaderboard() const { return _shownLeaderboard; }
    /// True for the frame in which a Back press closed the leaderboard.
    bool closedByBack() const { return _closedByBack; }

private:
    using Board = std::vector<LeaderboardEntry>;  // best first
    /// The leaderboard as stored, read on first use.
    Board& Load(const std::string& leaderboardId) const;
    static std::string StoreKey(const std::string& leaderboardId);

    std::vector<std::function<void(bool)>> _pending;
    std::vector<std::pair<std::function<void(bool)>, bool>> _reportAnswers;
    mutable std::map<std::string, Board, std::less<>> _boards;
    std::function<std::int64_t()> _clock;
    class Preferences* _store = nullptr;
    std::string _shownLeaderboard;
    bool _offline = false;
    bool _debugLog = false;
    bool _activated = false;
    bool _authenticated = false;
    bool _closedByBack = false;
};

}  // namespace horde
