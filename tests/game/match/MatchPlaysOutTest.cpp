#include <gtest/gtest.h>

#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/Constant.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/match/GameController.h"
#include "support/ShellWorld.h"
#include "support/TableSwap.h"
#include "support/TunableSwap.h"

namespace horde {
namespace {

// A quick timeline: the zone starts shrinking after five seconds and bombs often, so a few
// seconds of play show every rule of the match at work.
constexpr const char* QuickTimeline = R"([
    {"id": 1, "timeStart": 5, "ratioTo": 80, "humanLimit": 150, "shrinkDuration": 6, "dmgPerSec": 4,
     "airstrikeChance": 5, "airstrikeInterval": 1.5},
    {"id": 2, "timeStart": 60, "ratioTo": 10, "humanLimit": 60, "shrinkDuration": 10, "dmgPerSec": 60,
     "airstrikeChance": 60, "airstrikeInterval": 1}
])";

TEST(MatchPlaysOut, HumansRiseAsMinionsTheZoneShrinksDrainsAndBombsWhatStaysOutside) {
    test::TableSwap<DeadZoneTimelineMasterData> timeline;  // before the world: its match reads the records
    test::ShellWorld world(21);
    timeline.Load(QuickTimeline, "quick timeline");
    ASSERT_TRUE(world.PlayOnAutopilot());
    GameController* game = GameController::instance();
    // The player's boss stays out of harm here, so that the match runs its full twenty seconds.
    const test::TunableSwap invincible(Constant::MainCharInvincible, true);

    int mostMinions = 0;
    bool bombsFell = false;
    bool drained = false;
    for (int second = 0; second < 20; ++second) {
        world.StepSeconds(1.0);
        for (const Score& s : game->scores()) {
            if (s.zombie) mostMinions = std::max(mostMinions, s.zombie->minionCount());
        }
        bombsFell = bombsFell || !game->listAirStrike().empty();
        for (const auto& h : game->listHuman()) {
            if (h && h->isAlive() && !h->isBiten() && game->IsOutSideSafeZone(h->transform()) && h->hp() < h->hpMax()) {
                drained = true;
            }
        }
    }

    EXPECT_GE(mostMinions, 2) << "bitten humans rose and joined a horde";
    EXPECT_FALSE(game->gameEnded()) << "the match is still on; bosses dead: " << game->bossDeathCount()
                                    << ", player cause " << static_cast<int>(game->killedByType());
    EXPECT_NEAR(game->currentDeadZoneScale(), 0.8f * 550.f, 0.5f) << "the zone shrank through the timeline";
    EXPECT_TRUE(drained) << "units outside lose health";
    EXPECT_TRUE(bombsFell);
    for (const auto& z : game->listZombie()) EXPECT_TRUE(z && z->isAlive()) << "the dead leave the registry";
    EXPECT_EQ(world.CountLogged(LogLevel::Error), 0);
}

}  // namespace
}  // namespace horde
