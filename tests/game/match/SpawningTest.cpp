/*
 * Checks what the real match spawns: one boss for each team at a spawn point of its own, the first
 * humans on the streets, and numbers that stop at the unit cap and at the phase's human limit.
 * SpawnWorld chooses the player's team and prepares the match; the tests then step time and read
 * the controller's lists.
 */
#include <set>

#include <gtest/gtest.h>

#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/data/FakePlayer.h"
#include "game/match/GameController.h"
#include "support/ShellWorld.h"
#include "support/TableSwap.h"

namespace horde {
namespace {

/// A real match on the city, prepared behind the shell's cover.
class SpawnWorld : public test::ShellWorld {
public:
    // Leaves the match prepared but not yet stepped, so a test has to run at least one step before
    // it reads the bosses' teams.
    explicit SpawnWorld(int team = 1) {
        ChooseSides(team);
        game = GameController::instance();
        game->PrepareGame();
    }
    GameController* game = nullptr;
};

TEST(Spawning, TheBotsTakeEveryTeamButThePlayersAndTheirOwnBotPlayers) {
    SpawnWorld world(4);
    world.Step();  // the bosses take their teams in their start step
    const auto& scores = world.game->scores();
    // Asserted rather than expected, because the checks below index up to 9 and would read past
    // the end of a shorter list.
    ASSERT_EQ(scores.size(), 10u);
    for (int team = 1; team <= 10; ++team) {
        EXPECT_EQ(scores[static_cast<std::size_t>(team - 1)].teamId, team) << "team order";
    }
    EXPECT_EQ(scores[3].fakePlayerData, nullptr) << "the player's own score is fourth";
    EXPECT_EQ(scores[3].zombie.get(), world.game->mainChar());

    const auto& bots = world.game->listOtherPlayer();
    ASSERT_EQ(bots.size(), 9u);
    // Team 4 is left out, so the team is the index plus 1 up to index 2 and the index plus 2 from
    // index 3 on.
    const std::vector<int> teams = {1, 2, 3, 5, 6, 7, 8, 9, 10};
    std::set<const SceneObject*> spots;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(bots[i]->teamId(), teams[i]);
        // Bot player t - 1 plays team t; the player's bot player (index 3) plays nobody.
        EXPECT_EQ(bots[i]->playerData(), world.shell().listFakePlayers()[static_cast<std::size_t>(teams[i] - 1)].get());
        // The insert reports false if an earlier bot holds the same spot. Two bots without a spawn
        // point would fail too, since null counts as one entry.
        EXPECT_TRUE(spots.insert(bots[i]->trfSpawnPos.get()).second) << "no two bosses share a spawn point";
    }
    EXPECT_EQ(world.game->mainChar()->teamId(), 4);
    EXPECT_EQ(world.CountLogged(LogLevel::Error), 0);
}

TEST(Spawning, TheFirstHumansStandOnReachableStreetsInsideTheSpawnSquare) {
    SpawnWorld world;
    world.StepSeconds(0.5);
    const auto& humans = world.game->listHuman();
    EXPECT_GE(humans.size(), 200u);
    for (const auto& h : humans) {
        const glm::vec3 p = h->transform().position();
        EXPECT_LE(std::abs(p.x), 300.f);
        EXPECT_LE(std::abs(p.z), 300.f);
        EXPECT_NEAR(p.y, 0.f, 0.5f) << "on the street, not a roof";
    }
}

TEST(Spawning, NoHumanJoinsPastTheUnitCapOrThePhaseLimit) {
    struct Case {
        int humanLimit;
        const char* why;
    } cases[] = {
        {50, "a phase limit below the humans alive stops new ones"},
        {0, "no limit of its own: the 240-unit cap alone"},
    };
    for (const auto& c : cases) {
        // Declared before the world, whose match reads the records, and so destroyed after it. The
        // test plays 3 + 30 x 0.2 = 9 seconds, far short of the phase's start at 900, yet its
        // human limit is expected to hold already.
        const test::TableSwap<DeadZoneTimelineMasterData> timeline(
            R"([{"id": 1, "timeStart": 900, "ratioTo": 90, "humanLimit": )" + std::to_string(c.humanLimit) +
                R"(, "shrinkDuration": 5}])",
            "test timeline");
        SpawnWorld world;
        world.StepSeconds(3.0);
        const std::size_t humans = world.game->listHuman().size();
        for (int i = 0; i < 30; ++i) {
            world.StepSeconds(0.2);
            // Units stay within 240; one more shows while a bitten human, still listed, sees its
            // minion rise.
            EXPECT_LE(world.game->listHuman().size() + world.game->listZombie().size(), 241u) << c.why;
            // Bites may shrink the list of humans, but under a limit already exceeded it must not
            // grow. Without a limit, newcomers are allowed and only the total is checked.
            if (c.humanLimit > 0) {
                EXPECT_LE(world.game->listHuman().size(), humans) << c.why;
            }
        }
    }
}

}  // namespace
}  // namespace horde
