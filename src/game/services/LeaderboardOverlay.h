#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class GamesService;
class SceneObject;
class TextLabel;

/// Draws the local games service's leaderboard while it is open: a full-screen dark cover that
/// takes every press, the best totals with the date of each, and a Close button. The list is
/// read when the leaderboard opens; it works while the game is paused. Back closes it, and only
/// it: the service takes that press before any screen below can see it.
class LeaderboardOverlay : public Component {
public:
    /// Rows the list shows at most.
    static constexpr int MaxRows = 8;

    /// A date as the list shows it, in the player's local time ("2026-12-30").
    static std::string FormatDate(std::int64_t unixSeconds);

    void Awake() override;
    void Update() override;
    void OnBtnCloseClick();

    /// One row of the list: its object (hidden when the list is shorter) and its three columns.
    struct Row {
        Ref<SceneObject> obj;
        Ref<TextLabel> lblRank;
        Ref<TextLabel> lblScore;
        Ref<TextLabel> lblDate;
    };

    Ref<SceneObject> _objRoot;
    std::vector<Row> _rows;
    /// Shown instead of the rows when the leaderboard holds no score yet.
    Ref<SceneObject> _objEmpty;
    /// Shown when the player is not signed in, whose totals are not being kept.
    Ref<SceneObject> _objSignedOut;

private:
    void Fill(const std::string& leaderboardId);

    GamesService* _service = nullptr;
    std::string _openId;  // the leaderboard shown, empty while closed
};

}  // namespace horde
