/*
 * Checks how match scores are ordered, how a score's point follows its boss's horde, and how the
 * ranking rows on screen are filled from the scores. ScoreWorld keeps hand-built scores in a
 * vector and sorts them through CompareTo, while RankingWorld puts ten bosses of its own into the
 * real match controller and lets time run until the rows are filled. Both tie a TestBot to each
 * score and set its team, horde and health directly, so the expected ranks follow from chosen
 * numbers.
 */
#include "game/match/Score.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "game/data/FakePlayerData.h"
#include "game/match/GameController.h"
#include "game/match/InGameRank.h"
#include "support/ShellWorld.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

using test::TestBot;

class ScoreWorld : public test::TestWorld {
public:
    // The returned reference points into the vector. It stays valid while at most 16 scores are
    // added, but once RankedTeams has sorted, it names whichever score landed in that slot.
    Score& Bot(int team, int minions, float hp, float surviveTime = 0.f) {
        TestBot& bot = engine.CreateObject("Bot").AddComponent<TestBot>();
        bot.SetTeamDirect(team);
        bot.SetMinions(minions);
        bot.SetHp(hp);
        scores.emplace_back(team, &name);
        scores.back().zombie = &bot;
        scores.back().surviveTime = surviveTime;
        return scores.back();
    }
    std::vector<int> RankedTeams() {
        // CompareTo is positive for the better score, so an ascending sort followed by a reversal
        // puts the best first: hordes of 7 and 3 sort to 3, 7 and read back as 7, 3.
        std::sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.CompareTo(&b) < 0; });
        std::reverse(scores.begin(), scores.end());
        std::vector<int> teams;
        for (auto& s : scores) teams.push_back(s.teamId);
        return teams;
    }
    FakePlayerData name{1, "Bot"};
    std::vector<Score> scores;

    // Room for 16 scores up front keeps the references handed out by Bot valid; a 17th score could
    // move the storage.
    ScoreWorld() { scores.reserve(16); }
};

TEST(Score, RanksTheLivingByHordeThenTheDeadByDeathTime) {
    // Living bots pass a survive time of 0, and the dead have 0 health. Deaths 0.02 s apart count
    // as a tie, so team 5 goes above team 4 although it died first; at 0.05 s the later death
    // decides.
    struct Case {
        const char* why;
        std::vector<std::tuple<int, int, float, float>> bots;  // team, minions, hp, survive time
        std::vector<int> expected;
    } cases[] = {
        {"more minions first", {{2, 3, 10, 0}, {3, 7, 10, 0}}, {3, 2}},
        {"equal hordes: higher team", {{2, 5, 10, 0}, {3, 5, 10, 0}}, {3, 2}},
        {"later death first", {{2, 0, 0, 80.f}, {3, 0, 0, 100.f}}, {3, 2}},
        {"deaths 0.02 s apart: higher team", {{4, 0, 0, 100.02f}, {5, 0, 0, 100.f}}, {5, 4}},
        {"deaths 0.05 s apart: later first", {{4, 0, 0, 100.05f}, {5, 0, 0, 100.f}}, {4, 5}},
        {"alive above dead whatever the hordes", {{2, 0, 10, 0}, {3, 30, 0, 50.f}}, {2, 3}},
    };
    for (const auto& c : cases) {
        ScoreWorld world;
        for (auto [team, minions, hp, t] : c.bots) world.Bot(team, minions, hp, t);
        EXPECT_EQ(world.RankedTeams(), c.expected) << c.why;
    }
}

TEST(Score, ADeadBotReadsMinusOneAndThePlayerKeepsTheLastCount) {
    ScoreWorld world;
    Score& bot = world.Bot(2, 4, 10.f);
    bot.SetPoint();
    EXPECT_EQ(bot.point, 4);
    // The score holds its boss as a base type. The cast back is valid because Bot attached a
    // TestBot.
    static_cast<TestBot*>(bot.zombie.get())->SetHp(0.f);
    bot.SetPoint();
    EXPECT_EQ(bot.point, -1);

    Score own;
    TestBot& boss = world.engine.CreateObject("Player").AddComponent<TestBot>();
    boss.SetHp(10.f);
    boss.SetMinions(6);
    own.zombie = &boss;
    own.SetPoint();
    boss.SetHp(0.f);
    // The horde is emptied along with the health, so a point of 6 can only be the count kept from
    // the earlier SetPoint.
    boss.SetMinions(0);
    own.SetPoint();
    EXPECT_EQ(own.point, 6);
    EXPECT_EQ(own.CompareTo(nullptr), 1);
    EXPECT_FALSE(own.Equals(&own));
}

class RankingWorld : public test::ShellWorld {
public:
    /// Ten alive bosses; the player (team 1) gets `playerMinions`, bots 10 down to 2 minions.
    explicit RankingWorld(int playerMinions) {
        game = GameController::instance();
        EmptyMatch();
        game->PrepareGame();
        game->scores().clear();  // the scene spawns no bosses of its own here; ours replace them
        for (int team = 1; team <= 10; ++team) {
            TestBot& boss =
                engine.CreateObject("Boss", &game->layout()._trfUnitRoot->transform()).AddComponent<TestBot>();
            boss.SetTeamDirect(team);
            boss.SetHp(10.f);
            // Team 2 gets 10 minions and team 10 gets 2, so a player with 10 ties team 2 and one
            // with 5 ties team 7.
            boss.SetMinions(team == 1 ? playerMinions : 12 - team);
            if (team == 1) {
                game->scores().emplace_back();
            } else {
                game->scores().emplace_back(team, &names[static_cast<std::size_t>(team)]);
            }
            game->scores().back().zombie = &boss;
        }
        StepSeconds(3.1);  // the countdown ends and the match runs
    }
    std::vector<bool> RowsShown() const {
        std::vector<bool> shown;
        for (auto& row : game->layout()._ingameRanks) shown.push_back(row->sceneObject().activeSelf());
        return shown;
    }
    GameController* game = nullptr;
    // Eleven entries let the team ids 2 to 10 index the list directly. The scores are given
    // pointers into it, so it must not be resized.
    std::vector<FakePlayerData> names = std::vector<FakePlayerData>(11, FakePlayerData{1, "Bot"});
};

TEST(GameController, RankingKeepsThePlayersLineInTheLastRow) {
    {
        RankingWorld world(10);  // second place (ties team 2, which wins on team id): rows 1 to 3 and no fourth
        EXPECT_EQ(world.RowsShown(), (std::vector<bool>{true, true, true, false}));
        EXPECT_EQ(world.game->layout()._ingameRanks[1]->_lblName->text(), "Player Name");
        EXPECT_EQ(world.game->layout()._ingameRanks[0]->_lblRank->text(), "") << "ranks 1 to 3 show an icon instead";
    }
    {
        // Teams 2 to 6 hold 10 down to 6 minions, and team 7 ties at 5 but wins on its higher id:
        // six bosses stand above the player.
        RankingWorld world(5);  // seventh: the fourth row shows the player's line with rank 7
        EXPECT_EQ(world.RowsShown(), (std::vector<bool>{true, true, true, true}));
        EXPECT_EQ(world.game->layout()._ingameRanks[3]->_lblRank->text(), "7");
        EXPECT_EQ(world.game->layout()._ingameRanks[3]->_lblScore->text(), "5");
        EXPECT_TRUE(world.game->layout()._ingameRanks[3]->_objPlayerGroup->activeSelf());
        world.game->OnPlayerDie();
        world.Step();
        EXPECT_EQ(world.RowsShown(), (std::vector<bool>{false, false, false, false})) << "hidden once the match ended";
    }
}

}  // namespace
}  // namespace horde
