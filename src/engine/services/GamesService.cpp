#include "engine/services/GamesService.h"

#include "engine/core/Log.h"

namespace horde {

void GamesService::Activate() {
    _activated = true;
    if (_debugLog) Log::Info("Games service activated (local).");
}

void GamesService::Authenticate(std::function<void(bool)> onResult) {
    if (onResult) _pending.push_back(std::move(onResult));
}

void GamesService::OnStage(FrameStage stage, float) {
    if (stage != FrameStage::Update || _pending.empty()) return;
    const bool success = _activated && !_offline;
    _authenticated = success;
    if (_debugLog) Log::Info(success ? "Games service: signed in." : "Games service: sign-in failed.");
    auto callbacks = std::move(_pending);
    _pending.clear();
    for (auto& cb : callbacks) cb(success);
}

// Placeholder until the leaderboard lands (being written now).
void GamesService::ReportScore(const std::string&, std::int64_t, std::function<void(bool)>) {}
std::vector<GamesService::LeaderboardEntry> GamesService::TopScores(const std::string&, int) const { return {}; }
void GamesService::ShowLeaderboard(const std::string& leaderboardId) { _shownLeaderboard = leaderboardId; }

}  // namespace horde
