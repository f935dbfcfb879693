#include "engine/services/GamesService.h"

#include <algorithm>
#include <ctime>
#include <limits>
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

/// What a stored list holds: its sound entries, and whether anything else was there.
struct StoredBoard {
    std::vector<GamesService::LeaderboardEntry> entries;
    bool damaged = false;
};

/// A whole number that fits the entry's field. An unsigned one past the largest signed value
/// (2^64 - 1, say) would read as a negative one.
std::optional<std::int64_t> Whole(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

/// The entries of a stored list that are {score, reportedAt} whole numbers; the rest is damage.
StoredBoard ParseBoard(const std::string& text) {
    StoredBoard board;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_array()) {
        board.damaged = true;
        return board;
    }
    board.entries.reserve(doc.size());
    for (const nlohmann::json& item : doc) {
        std::optional<std::int64_t> score, date;
        if (item.is_object()) {
            const auto s = item.find(ScoreKey);
            const auto d = item.find(DateKey);
            if (s != item.end()) score = Whole(*s);
            if (d != item.end()) date = Whole(*d);
        }
        if (!score || !date) {
            board.damaged = true;
            continue;
        }
        board.entries.push_back({*score, *date});
    }
    return board;
}

/// Keeps a damaged stored list under a key of its own (the newest few), so the next report,
/// which writes the good entries back, loses nothing that was there.
void KeepDamaged(Preferences& store, const std::string& key, const std::string& value) {
    const std::string prefix = key + ".corrupt.";
    std::vector<std::string> copies;
    for (const std::string& k : store.Keys()) {
        if (k.rfind(prefix, 0) != 0) continue;
        if (store.GetString(k) == value) return;
        copies.push_back(k);
    }
    std::sort(copies.begin(), copies.end());
    std::string name = prefix + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 1; store.HasKey(name); ++n) {
        name = prefix + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(n);
    }
    constexpr std::size_t Kept = 3;
    while (copies.size() + 1 > Kept) {
        store.DeleteKey(copies.front());
        copies.erase(copies.begin());
    }
    store.SetString(name, value);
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
        const std::string stored = _store->GetString(StoreKey(leaderboardId));
        StoredBoard parsed = ParseBoard(stored);
        board = std::move(parsed.entries);
        std::sort(board.begin(), board.end(), Better);
        if (parsed.damaged) {
            // Kept aside in the same flush as the next report, which writes the good entries back.
            KeepDamaged(*_store, StoreKey(leaderboardId), stored);
            Log::Warning("The stored leaderboard '" + leaderboardId + "' is damaged; it was set aside and " +
                         (board.empty() ? std::string("a fresh one starts.")
                                        : std::to_string(board.size()) + " good entries are kept."));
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
