#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Score;
class TextLabel;

/// One row of the final ranking: "[points] [mm:ss] name" in the team's colour, with a marker on
/// the player's own row.
class RankItemController : public Component {
public:
    /// The line over the rows that names their columns, in the rows' own brackets: the horde's
    /// size ("-" once the boss has died) and how long a dead boss lasted ("-" while alive).
    static constexpr const char* HeaderText = "[HORDE] [LASTED] NAME";

    /// Fills the row; null empties the text and leaves the marker as it was.
    void SetScore(const Score* score);

    /// Survival time as the row shows it: whole seconds as mm:ss (minutes grow past two digits,
    /// 7500 s is "125:00"); "-" under one second, which is also a boss that never died.
    static std::string FormatSurviveTime(float seconds);

    // --- assigned in the scene ---
    Ref<TextLabel> _lblName;
    Ref<SceneObject> _objPlayer;
};

}  // namespace horde
