#include "engine/services/GamesService.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace horde {
namespace {

constexpr const char* ScoreKey = "score";
constexpr const char* DateKey = "reportedAt";

bool Better(const GamesService::LeaderboardEntry& a, const GamesService::LeaderboardEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.reportedAt < b.reportedAt;
}

/// The stored list, or nothing when the text is not an array of {score, reportedAt} integers.
std::optional<std::vector<GamesService::LeaderboardEntry>> ParseBoard(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_array()) return std::nullopt;
    std::vector<GamesService::LeaderboardEntry> board;
    board.reserve(doc.size());
    for (const nlohmann::json& item : doc) {
        if (!item.is_object()) return std::nullopt;
        const auto score = item.find(ScoreKey);
        const auto date = item.find(DateKey);
        if (score == item.end() || date == item.end() || !score->is_number_integer() || !date->is_number_integer()) {
            return std::nullopt;
        }
        board.push_back({score->get<std::int64_t>(), date->get<std::int64_t>()});
    }
    return board;
}

bool TakeBackPress() {
    Engine* engine = Engine::currentOrNull();
    return engine && engine->input().TakeBack();
}

std::string WriteBoard(const std::vector<GamesService::LeaderboardEntry>& board) {
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& entry : board) doc.push_back({{ScoreKey, entry.score}, {DateKey, entry.reportedAt}});
    return doc.dump();
}

}  // namespace

void GamesService::Activate() {
    _activated = true;
    if (_debugLog) Log::Info("Games service activated (local).");
}

void GamesService::Authenticate(std::function<void(bool)> onResult) {
    if (onResult) _pending.push_back(std::move(onResult));
}

void GamesService::OnStage(FrameStage stage, float) {
    if (stage == FrameStage::Input) {
        // The leaderboard is the platform's own screen over the game: Back closes it, and the
        // game under it never hears that press.
        _closedByBack = !_shownLeaderboard.empty() && TakeBackPress();
        if (_closedByBack) CloseLeaderboard();
        return;
    }
    if (stage != FrameStage::Update) return;
    if (!_pending.empty()) {
        const bool success = _activated && !_offline;
        _authenticated = success;
        if (_debugLog) Log::Info(success ? "Games service: signed in." : "Games service: sign-in failed.");
        auto callbacks = std::move(_pending);
        _pending.clear();
        for (auto& cb : callbacks) cb(success);
    }
    if (!_reportAnswers.empty()) {
        // A callback may report again; its answer comes a frame later still.
        auto answers = std::move(_reportAnswers);
        _reportAnswers.clear();
        for (auto& [cb, success] : answers) cb(success);
    }
}

void GamesService::SetStore(Preferences* store) {
    _store = store;
    _boards.clear();  // read again from the new store on next use
}

std::string GamesService::StoreKey(const std::string& leaderboardId) { return "Leaderboard/" + leaderboardId; }

GamesService::Board& GamesService::Load(const std::string& leaderboardId) const {
    if (auto it = _boards.find(leaderboardId); it != _boards.end()) return it->second;
    Board board;
    if (_store && _store->HasKey(StoreKey(leaderboardId))) {
        if (auto parsed = ParseBoard(_store->GetString(StoreKey(leaderboardId)))) {
            board = std::move(*parsed);
            std::sort(board.begin(), board.end(), Better);
        } else {
            // The next report writes the fresh list over it.
            Log::Warning("The stored leaderboard '" + leaderboardId + "' cannot be read; starting a fresh one.");
        }
    }
    return _boards.emplace(leaderboardId, std::move(board)).first->second;
}

void GamesService::ReportScore(const std::string& leaderboardId, std::int64_t score,
                               std::function<void(bool)> onResult) {
    bool success = _authenticated && !_offline;
    if (success) {
        const std::int64_t now = _clock ? _clock() : static_cast<std::int64_t>(std::time(nullptr));
        Board& board = Load(leaderboardId);
        const LeaderboardEntry entry{score, now};
        board.insert(std::upper_bound(board.begin(), board.end(), entry, Better), entry);
        if (board.size() > MaxEntries) board.resize(MaxEntries);
        if (_store) {
            _store->SetString(StoreKey(leaderboardId), WriteBoard(board));
            if (Status flushed = _store->Flush(); !flushed) {
                Log::Warning("The leaderboard '" + leaderboardId + "' could not be saved: " + flushed.error());
                success = false;
            }
        }
    }
    if (_debugLog) {
        Log::Info("Games service: score " + std::to_string(score) + " to '" + leaderboardId + "' " +
                  (success ? "reported." : "not reported."));
    }
    if (onResult) _reportAnswers.emplace_back(std::move(onResult), success);
}

std::vector<GamesService::LeaderboardEntry> GamesService::TopScores(const std::string& leaderboardId, int count) const {
    if (count <= 0) return {};
    const Board& board = Load(leaderboardId);
    return Board(board.begin(), board.begin() + std::min<std::size_t>(board.size(), static_cast<std::size_t>(count)));
}

void GamesService::ShowLeaderboard(const std::string& leaderboardId) {
    _shownLeaderboard = leaderboardId;
    if (_debugLog) Log::Info("Games service: showing the leaderboard '" + leaderboardId + "'.");
}

}  // namespace horde
