#include "game/flow/RankItemController.h"

#include <cstdio>

#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerData.h"
#include "game/data/TeamNameColor.h"
#include "game/flow/GlobalManager.h"
#include "game/match/Score.h"

namespace horde {

std::string RankItemController::FormatSurviveTime(float seconds) {
    // Truncated toward zero: 0.9 s is no whole second yet.
    const int t = static_cast<int>(seconds);
    if (t <= 0) return "-";
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
    return text;
}

void RankItemController::SetScore(const Score* score) {
    TextLabel* label = _lblName.get();
    if (!score) {
        if (label) label->SetText({});
        return;
    }
    const bool isPlayer = score->fakePlayerData == nullptr;
    const std::string name = isPlayer ? DataManager::commonData().username : score->fakePlayerData->name;
    if (SceneObject* marker = _objPlayer.get()) marker->SetActive(isPlayer);
    // A bot that died reads -1; the row shows that as a dash.
    const std::string points = score->point < 0 ? "-" : std::to_string(score->point);
    if (!label) return;
    // The points and the time come first; a name too long for the rest of the row ends in dots
    // at its edge.
    label->ellipsis = true;
    label->SetText("[" + points + "] [" + FormatSurviveTime(score->surviveTime) + "] " + name);
    // The team's hue, lifted to read on the dark panel, with a dark rim.
    label->color = TeamNameColor::Get(score->teamId);
    label->outlineColor = TeamNameColor::OutlineColor;
    label->outlineWidth = TeamNameColor::OutlineWidth;
}

}  // namespace horde
