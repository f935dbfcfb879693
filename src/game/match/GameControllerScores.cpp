// The live ranking of the match controller: sorting the scores and filling the HUD rows.
#include <algorithm>

#include "game/match/GameController.h"
#include "game/match/InGameRank.h"

namespace horde {

void GameController::HideRanking() {
    for (auto& row : _layout._ingameRanks) {
        if (InGameRank* r = row.get()) r->sceneObject().SetActive(false);
    }
}

void GameController::UpdateRanking() {
    // Ascending by CompareTo, then reversed: best first. CompareTo never calls two distinct
    // scores equal, so the order is total and the same every frame.
    std::sort(_scores.begin(), _scores.end(), [](const Score& a, const Score& b) { return a.CompareTo(&b) < 0; });
    std::reverse(_scores.begin(), _scores.end());

    int playerRank = 0;
    for (std::size_t i = 0; i < _scores.size(); ++i) {
        if (!_scores[i].fakePlayerData) playerRank = static_cast<int>(i) + 1;
    }
    for (auto& score : _scores) score.SetPoint();

    const int rows = static_cast<int>(_layout._ingameRanks.size());
    for (int j = 0; j < rows; ++j) {
        InGameRank* row = _layout._ingameRanks[static_cast<std::size_t>(j)].get();
        if (!row) continue;
        const bool hasScore = static_cast<std::size_t>(j) < _scores.size();
        // A row hides for two unlike reasons, its team being out and the last row having no one
        // left to show; each keeps its own branch so the order of the cases stays readable.
        // NOLINTNEXTLINE(bugprone-branch-clone)
        if (!hasScore || !_scores[static_cast<std::size_t>(j)].zombieAlive()) {
            row->sceneObject().SetActive(false);
        } else if (j < rows - 1) {
            row->sceneObject().SetActive(true);
            row->Setup(j + 1);
        } else if (playerRank <= rows - 1) {
            row->sceneObject().SetActive(false);
        } else {
            row->sceneObject().SetActive(true);
            row->Setup(playerRank);
        }
    }
}

}  // namespace horde
