#include "game/match/InGameRank.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/ZombieBossController.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerData.h"
#include "game/data/TeamNameColor.h"
#include "game/match/GameController.h"
#include "game/match/Score.h"

namespace horde {

void InGameRank::Setup(int rank) {
    GameController* game = GameController::instance();
    if (!game || rank < 1 || static_cast<std::size_t>(rank) > game->scores().size()) return;
    const Score& score = game->scores()[static_cast<std::size_t>(rank - 1)];
    const bool own = score.fakePlayerData == nullptr;
    if (auto* o = _objPlayerGroup.get()) o->SetActive(own);
    if (auto* o = _objNormalGroup.get()) o->SetActive(!own);

    TextLabel* lblRank = _lblRank.get();
    Image* icon = _imgRankIcon.get();
    if (lblRank) lblRank->SetText("");
    if (rank > 3) {
        if (lblRank) {
            lblRank->SetText(std::to_string(rank));
            lblRank->SetColor(own ? Color(0.f, 0.f, 0.f, 1.f) : Color(1.f));
        }
        if (icon) icon->sceneObject().SetActive(false);
    } else {
        if (icon) {
            icon->sceneObject().SetActive(true);
            icon->sprite = rank == 1 ? _sprFirstRankIcon : (rank == 2 ? _sprSecondRankIcon : _sprThirdRankIcon);
            icon->SetColor(Constant::GetRankColor(rank));
        }
        if (lblRank) lblRank->SetColor(Constant::GetRankColor(rank));
    }
    if (TextLabel* lblScore = _lblScore.get()) {
        lblScore->SetText(std::to_string(score.point));
        lblScore->SetColor(own ? Color(0.f, 0.f, 0.f, 1.f) : Color(1.f));
    }
    if (TextLabel* lblName = _lblName.get()) {
        // A name of up to 24 wide letters is longer than the row: it ends in dots before the
        // score rather than under it.
        lblName->ellipsis = true;
        if (own) {
            lblName->SetText(DataManager::commonData().username);
            lblName->SetColor(Color(0.f, 0.f, 0.f, 1.f));
            lblName->outlineWidth = 0.f;  // black on the player's light row needs none
        } else {
            lblName->SetText(score.fakePlayerData->name);
            const int team = score.zombie ? score.zombie->teamId() : score.teamId;
            // The team's hue, lifted to read on the dark row, with a dark rim.
            lblName->SetColor(TeamNameColor::Get(team));
            lblName->outlineColor = TeamNameColor::OutlineColor;
            lblName->outlineWidth = TeamNameColor::OutlineWidth;
        }
    }
}

}  // namespace horde
