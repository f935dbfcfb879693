/*
 * Mirrors the games service's open leaderboard onto the screen. Update compares the service's id
 * with the one last drawn and does work only when they differ, so the scores are read once per
 * opening. Closing goes through the service too: the button only asks for it, and the next Update
 * that sees an empty id hides the cover.
 */
#include "game/services/LeaderboardOverlay.h"

#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/GamesService.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"

namespace horde {

std::string LeaderboardOverlay::FormatDate(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "-";
    // Ten characters and the terminator fit for a four-digit year. If the text does not fit,
    // strftime returns 0 and the dash is used.
    char text[16];
    if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return "-";
    return text;
}

void LeaderboardOverlay::Awake() { _service = &engine().Service<GamesService>(); }

void LeaderboardOverlay::Update() {
    const std::string& shown = _service->shownLeaderboard();
    if (shown == _openId) return;
    // Back closes the leaderboard before the frame's game code runs; it clicks like the button.
    if (shown.empty() && _service->closedByBack()) SoundManager::PlaySE("Click (6)", 1.f);
    _openId = shown;
    // Filled before the root is activated, so rows from the previous opening are not shown. Going
    // straight from one leaderboard to another refills as well.
    if (!_openId.empty()) Fill(_openId);
    if (SceneObject* root = _objRoot.get()) root->SetActive(!_openId.empty());
}

void LeaderboardOverlay::Fill(const std::string& leaderboardId) {
    // Asks for no more entries than there are rows to hold them; rows beyond the returned entries
    // are hidden.
    const auto entries = _service->TopScores(leaderboardId, static_cast<int>(_rows.size()));
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        Row& row = _rows[i];
        const bool used = i < entries.size();
        if (SceneObject* obj = row.obj.get()) obj->SetActive(used);
        if (!used) continue;
        // The rank is the entry's position in the returned list, counted from 1.
        if (TextLabel* rank = row.lblRank.get()) rank->SetText(std::to_string(i + 1));
        if (TextLabel* score = row.lblScore.get()) score->SetText(std::to_string(entries[i].score));
        if (TextLabel* date = row.lblDate.get()) date->SetText(FormatDate(entries[i].reportedAt));
    }
    if (SceneObject* empty = _objEmpty.get()) empty->SetActive(entries.empty());
    if (SceneObject* signedOut = _objSignedOut.get()) signedOut->SetActive(!_service->authenticated());
}

void LeaderboardOverlay::OnBtnCloseClick() {
    SoundManager::PlaySE("Click (6)", 1.f);
    _service->CloseLeaderboard();
}

}  // namespace horde
