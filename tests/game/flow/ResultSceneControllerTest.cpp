/*
 * Plays out the end of a match on the real result screen: ranking, pay, death cause, rewarded
 * video and the ways out. ResultWorld fakes the match by writing scores, kills and death cause
 * into the GameController, then shows the result through the shell and steps time frame by frame.
 * The order matters: EndMatch comes before the result is shown, the coin spin must run out before
 * the pay label can be read, and coins reach the saved record when the player leaves, not when the
 * result appears. Several tests show the result again and again in one world, so a showing must
 * not carry anything over from the last.
 */
#include "game/flow/ResultSceneController.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/AdService.h"
#include "engine/services/GamesService.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/DamageInfo.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/flow/LoadingSceneController.h"
#include "game/flow/RankItemController.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/Score.h"
#include "game/services/AdManager.h"
#include "support/ShellWorld.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

/// The main scene at the end of a match: the player (team 1) and nine bots, all dead, the
/// player in a chosen place. Keeps the player's horde records as it found them.
class ResultWorld : public test::ShellWorld {
public:
    explicit ResultWorld(AdMode ads = AdMode::Ready) {
        // The mode is set before the wait at the end of the constructor, so the tests start with a
        // video that is either ready or, with Never, still missing.
        engine.Service<AdService>().SetMode(ads);
        game = GameController::instance();
        screen = ResultSceneController::instance();
        // The player holds team 1, which is why EndMatch hands out bot teams from 2.
        DataManager::commonData().selectedTeamId = 1;
        shell().SetFakePlayers();
        // Let the rewarded video get ready (the local service takes half a second).
        StepSeconds(0.6);
    }
    /// Ten scores, listed worst first so the screen's sort has work to do. The one in place r
    /// died at 1000 - 10 r seconds, so later deaths rank higher; bots read -1 as they died.
    void EndMatch(int playerRank, int kills, int playerPoint = 5) {
        // Clearing first lets a test call this once per case in the same world.
        game->scores().clear();
        int botTeam = 2;
        // Counting down puts rank 10 first. Bot teams rise in that same order and the player's
        // place uses up no team, so with the player third the bots of teams 2 to 8 take ranks 10
        // to 4, team 9 is second and team 10 is first.
        for (int rank = 10; rank >= 1; --rank) {
            if (rank == playerRank) {
                // A score built without bot data is the player's.
                game->scores().emplace_back();
                game->scores().back().point = playerPoint;
            } else {
                // The list is indexed by team less one, so team 2 is entry 1. Entry 0 belongs to
                // team 1, the player's, and is not used here.
                const FakePlayer* bot = shell().listFakePlayers()[static_cast<std::size_t>(botTeam - 1)].get();
                game->scores().emplace_back(botTeam++, bot->data());
                game->scores().back().point = -1;
            }
            // Rank 1 gets 990 s and rank 10 gets 900 s. The times are ten seconds apart, so no two
            // scores tie and the sorted order is fixed.
            game->scores().back().surviveTime = 1000.f - 10.f * static_cast<float>(rank);
        }
        game->SetMainPlayerKillCount(kills);
    }
    void ShowResult() { shell().ShowResult(123.f); }
    /// Shows the result and waits out the coin spin and the fade-in.
    void ShowAndSettle() {
        ShowResult();
        // The spin lasts two seconds; the extra tenth makes sure the label has settled on the
        // reward and the buttons take presses.
        StepSeconds(2.1);
    }
    std::string Coins() const { return screen->_lblCoinGet->text(); }
    bool Shown() const { return screen->_objRoot->activeSelf(); }
    bool AdOffered() const { return screen->_btnAd->sceneObject().activeSelf(); }
    Button& Next() {
        // The button is looked up by its place in the scene, so renaming Panel or BtnNext breaks
        // the tests that use it.
        return *screen->_cvgRoot->sceneObject()
                    .transform()
                    .Find("Panel")
                    ->Find("BtnNext")
                    ->sceneObject()
                    .GetComponent<Button>();
    }
    // One frame with the key down and one with it up, so the next call counts as a new press. A
    // call therefore moves time on by two frames.
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
    }

    std::vector<GamesService::LeaderboardEntry> Board() {
        // The limit is far above what the tests report, so the size of the list can be compared
        // before and after a showing.
        return engine.Service<GamesService>().TopScores(ResultSceneController::LeaderboardMinions, 1000);
    }

    GameController* game = nullptr;
    ResultSceneController* screen = nullptr;
};

TEST(ResultSceneController, PaysTheRankRewardPlusFivePerBossKilled) {
    struct Case {
        int rank;
        int kills;
        int reward;
        const char* why;
    };
    // The places pay 10, 7, 5, 2 and 2, then nothing, and each boss killed adds 5. First place
    // with three kills gives 10 + 15 = 25.
    const Case cases[] = {
        {1, 3, 25, "10 for the win and 15 for three bosses"},
        {2, 0, 7, "second place"},
        {3, 1, 10, "5 for third, 5 for the boss"},
        {4, 0, 2, "fourth and fifth share the same small reward"},
        {5, 0, 2, "fourth and fifth share the same small reward"},
        {6, 0, 0, "sixth and worse earn nothing by rank"},
        {7, 0, 0, "nothing at all: the label still settles on +0"},
        {10, 2, 10, "the kills pay whatever the rank"},
    };
    ResultWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        world.EndMatch(c.rank, c.kills);
        // Read before the showing, so the check after Next would also catch coins paid too early,
        // when the result appears.
        const int before = DataManager::commonData().coin;
        world.ShowAndSettle();
        EXPECT_EQ(world.screen->playerRank(), c.rank);
        EXPECT_EQ(world.screen->GetReward(), c.reward);
        EXPECT_EQ(world.Coins(), "+" + std::to_string(c.reward));
        EXPECT_EQ(world.screen->_lblKillCount->text(), std::to_string(c.kills));
        world.screen->OnBtnNextClick();
        EXPECT_EQ(DataManager::commonData().coin, before + c.reward);
        // Waits out the fade-out, so the next case starts from a hidden screen.
        world.StepSeconds(1.0);
        EXPECT_FALSE(world.Shown());
    }
}

TEST(ResultSceneController, CoinLabelSpinsTenTimesForTwoSecondsBeforeShowingTheReward) {
    ResultWorld world;
    world.EndMatch(2, 1);
    world.ShowResult();
    int restarts = 0;
    // Starting below zero keeps the first reading from counting as a restart.
    int last = -1;
    // The loop stops a frame short of two seconds, so the label must still be spinning at each
    // reading. The settled label is told apart by its plus sign.
    for (int frame = 0; frame < 119; ++frame) {  // just under 2 s
        world.Step();
        const std::string text = world.Coins();
        ASSERT_FALSE(text.starts_with("+")) << "settled early, frame " << frame;
        const int value = std::stoi(text);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 99);
        // A drop in the value means that a run from 0 to 99 has begun again. Ten runs have nine
        // such drops between them.
        if (value < last) ++restarts;
        last = value;
    }
    EXPECT_EQ(restarts, 9) << "ten runs from 0 to 99";
    // Three more frames carry the time past two seconds. Second place with one boss pays 7 + 5 =
    // 12.
    world.StepSeconds(0.05);
    EXPECT_EQ(world.Coins(), "+12");
}

TEST(ResultSceneController, TitleAndCauseFollowTheFirstMatchingCase) {
    struct Case {
        int rank;
        DamageSourceType cause;
        int killerTeam;  // 0: no killer; -1: a killer that is not one of this match's bots
        const char* title;
        std::string line;
    };
    ResultWorld world;
    const std::string tenth = world.shell().listFakePlayers()[9]->data()->name;
    const std::string third = world.shell().listFakePlayers()[2]->data()->name;
    const std::string ninth = world.shell().listFakePlayers()[8]->data()->name;
    // The order of precedence is winning, then the bomb, then the Deadzone, and last the killer.
    // The name is wrapped in a colour tag of its own, because the rest of the line keeps the
    // label's colour.
    const Case cases[] = {
        {1, DamageSourceType::Unit, 0, "VICTORY", "You are the last one survived."},
        {1, DamageSourceType::Exploded, 0, "VICTORY", "You are the last one survived."},  // winning beats any cause
        {4, DamageSourceType::Exploded, 0, "EXPLODED", "You have been killed by a bomb."},
        {4, DamageSourceType::DeadzoneDrain, 0, "OUT OF BLOOD", "Your HP has been drained by the Deadzone."},
        // Team 10's highlight (188, 255, 155) reads on the dark panel as it is.
        {4, DamageSourceType::Unit, 10, "END GAME", "You have been killed by\n<color=#bcff9b>" + tenth + "</color>"},
        // Team 3's highlight (62, 157, 23) is lifted a little, its green kept.
        {6, DamageSourceType::Unit, 3, "END GAME", "You have been killed by\n<color=#3fa118>" + third + "</color>"},
        // Team 9's pure blue (0, 0, 255) would barely show: lifted to a light blue.
        {6, DamageSourceType::Unit, 9, "END GAME", "You have been killed by\n<color=#7e7eff>" + ninth + "</color>"},
        {4, DamageSourceType::Unit, -1, "END GAME", "You have been killed by\n<color=#ffffff>" + tenth + "</color>"},
        {4, DamageSourceType::Unit, 0, "END GAME", "You have been killed."},
    };
    // One killer serves the whole table and is given another bot's data where a case needs it.
    SceneObject& holder = world.engine.CreateObject("Killer");
    test::TestBot& bot = holder.AddComponent<test::TestBot>();
    // Shares the tenth bot's data but is a separate object, not an entry in the match's list. The
    // line therefore shows the same name as the team 10 case, but in plain white instead of a team
    // colour.
    const FakePlayer stranger(world.shell().listFakePlayers()[9]->data(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        world.EndMatch(c.rank, 0);
        if (c.killerTeam > 0) {
            bot.SetPlayerData(world.shell().listFakePlayers()[static_cast<std::size_t>(c.killerTeam - 1)].get());
        }
        if (c.killerTeam < 0) bot.SetPlayerData(&stranger);
        // A case without a killer passes null here, even if the shared bot still carries data from
        // an earlier case.
        world.game->SetDeathCause(c.killerTeam != 0 ? &bot : nullptr, c.cause);
        world.ShowResult();
        EXPECT_EQ(world.screen->_lblTitle->text(), c.title);
        EXPECT_EQ(world.screen->_lblDeathCause->text(), c.line);
    }
}

TEST(ResultSceneController, RankLabelIsAnOrdinalInTheRanksColour) {
    struct Case {
        int rank;
        const char* text;
    };
    // Among ten places only the first three have endings of their own; 4, 9 and 10 stand for the
    // rest, which take "th".
    const Case cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {9, "9th"}, {10, "10th"}};
    ResultWorld world;
    for (const Case& c : cases) {
        world.EndMatch(c.rank, 0);
        world.ShowResult();
        EXPECT_EQ(world.screen->_lblRank->text(), c.text);
        EXPECT_EQ(world.screen->_lblRank->color, Constant::GetRankColor(c.rank)) << c.text;
    }
}

TEST(ResultSceneController, FillsTheRowsBestFirstAndMarksThePlayersOwn) {
    ResultWorld world;
    DataManager::commonData().username = "Zed";
    // A count of 14 instead of the usual 5 makes the player's row easy to tell from the bots'
    // dashes.
    world.EndMatch(3, 0, 14);
    world.ShowResult();
    ASSERT_EQ(world.screen->_rankItems.size(), 10u);
    // Ranks 1 and 2 are the bots of teams 10 and 9 (listed worst first, teams in that order).
    const std::string top = world.shell().listFakePlayers()[9]->data()->name;
    EXPECT_EQ(world.screen->_rankItems[0]->_lblName->text(), "[-] [16:30] " + top);  // 990 s
    // Third place died at 1000 - 30 = 970 s, which is 16 minutes and 10 seconds.
    EXPECT_EQ(world.screen->_rankItems[2]->_lblName->text(), "[14] [16:10] Zed");
    for (std::size_t j = 0; j < 10; ++j) {
        EXPECT_EQ(world.screen->_rankItems[j]->_objPlayer->activeSelf(), j == 2) << "row " << j;
    }

    // Fewer scores than rows: the rest are emptied, the markers as they were.
    world.game->scores().resize(4);
    world.ShowResult();
    for (std::size_t j = 4; j < 10; ++j) EXPECT_EQ(world.screen->_rankItems[j]->_lblName->text(), "") << "row " << j;
}

TEST(ResultSceneController, KeepsTheBestAndTotalHordeAndReportsTheTotalEvenWhenNothingWasAdded) {
    struct Case {
        int point;
        int highestAfter;
        int totalAfter;
        const char* why;
    };
    // Each case starts from a best of 10 and a total of 40. With 12 the best becomes 12 and the
    // total 52; with 8 the best stays and the total becomes 48.
    const Case cases[] = {
        {12, 12, 52, "a new best, added to the total"},
        {8, 10, 48, "below the best: only the total grows"},
        {0, 10, 40, "nothing to add"},
        {-3, 10, 40, "a negative count adds nothing either"},
    };
    ResultWorld world;
    // The reports go to the games service, so the test needs a connected player before it counts
    // them.
    ASSERT_TRUE(world.shell().isConnectedSocial());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both records are put back for each case, since the showing before has changed them.
        DataManager::commonData().highestMinionCount = 10;
        DataManager::commonData().totalMinion = 40;
        world.EndMatch(5, 0, c.point);
        const auto before = world.Board();
        world.ShowResult();
        EXPECT_EQ(DataManager::commonData().highestMinionCount, c.highestAfter);
        EXPECT_EQ(DataManager::commonData().totalMinion, c.totalAfter);
        const auto after = world.Board();
        // The last two cases both report 40, so it is the growing size that shows the second one
        // was sent.
        ASSERT_EQ(after.size(), before.size() + 1) << "one report per showing";
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const auto& e) { return e.score == c.totalAfter; }))
            << "the total is what gets reported";
    }
}

TEST(ResultSceneController, AWatchedVideoDoublesThePayAndGivesThreeForNothing) {
    struct Case {
        int rank;
        int kills;
        int paid;
        const char* why;
    };
    const Case cases[] = {
        {1, 3, 50, "25 doubled"},
        {7, 0, 3, "nothing doubled is still nothing, so the video pays 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new world for each case gives it a ready video and a screen on which none has been
        // watched.
        ResultWorld world;
        world.EndMatch(c.rank, c.kills);
        world.ShowAndSettle();
        ASSERT_TRUE(world.AdOffered()) << "a video is ready";
        world.screen->_btnAd->Click();
        EXPECT_TRUE(world.screen->hasViewedAds());
        EXPECT_FALSE(world.AdOffered()) << "one video per showing";
        // The reward comes when the video ends; the extra time lets it reach the label.
        world.StepSeconds(AdService::VideoLength + 0.2);
        EXPECT_EQ(world.Coins(), "+" + std::to_string(c.paid));
        // Read after the video: watching changes the amount on offer, and the coins themselves are
        // paid at Next.
        const int before = DataManager::commonData().coin;
        world.screen->OnBtnNextClick();
        EXPECT_EQ(DataManager::commonData().coin, before + c.paid);
        // The reward is not heard again: a later video elsewhere changes nothing here.
        AdManager::instance()->onReward().Invoke();
        EXPECT_EQ(world.Coins(), "+" + std::to_string(c.paid));
    }
}

TEST(ResultSceneController, WithoutAReadyVideoTheButtonIsHiddenAndPressingItDoesNothing) {
    ResultWorld world(AdMode::Never);
    ASSERT_FALSE(AdManager::instance()->IsRewardAvailable());
    world.EndMatch(2, 0);
    world.ShowAndSettle();
    EXPECT_FALSE(world.AdOffered());
    // The button is hidden, so the handler is called directly to show that it checks for a ready
    // video itself.
    world.screen->OnBtnAdClick();
    EXPECT_FALSE(world.screen->hasViewedAds());
    const int before = DataManager::commonData().coin;
    world.screen->OnBtnNextClick();
    // Second place without kills pays its plain 7, neither doubled nor raised to 3.
    EXPECT_EQ(DataManager::commonData().coin, before + 7);
}

TEST(ResultSceneController, BackDoesNothingDuringTheFadeInThenActsAsNextOnce) {
    ResultWorld world;
    world.EndMatch(1, 0);
    const int before = DataManager::commonData().coin;
    world.ShowResult();
    // Ten frames plus the two that the press takes come to 0.2 s, still inside the fade-in.
    world.Step(10);
    world.PressBack();  // at 0.2 s
    EXPECT_FALSE(world.Next().Click()) << "the buttons wait for the fade-in too";
    EXPECT_EQ(DataManager::commonData().coin, before);
    EXPECT_TRUE(world.Shown());
    // Confirms that the press really fell within the fade. If the fade were made much shorter,
    // this line would fail and show that the checks above no longer test it.
    EXPECT_LT(world.screen->_cvgRoot->alpha(), 1.f);

    // By now the fade-in is over, though the coin label is still spinning. Leaving does not have
    // to wait for the spin, and the full 10 is paid.
    world.StepSeconds(0.4);
    EXPECT_TRUE(world.screen->_cvgRoot->interactable);
    world.PressBack();
    EXPECT_EQ(DataManager::commonData().coin, before + 10);
    // The screen is still visible while it fades out, so a second press could pay again if it were
    // heard.
    world.PressBack();  // during the fade-out
    EXPECT_FALSE(world.Next().Click());
    EXPECT_EQ(DataManager::commonData().coin, before + 10) << "paid once";
    world.StepSeconds(1.0);
    EXPECT_FALSE(world.Shown());
    EXPECT_TRUE(TitleSceneController::instance()->_objRoot->activeSelf()) << "back in the lobby";
}

TEST(ResultSceneController, BackDuringTheVideoNeitherPaysNorLeavesAndTheWatchedVideoStillDoubles) {
    ResultWorld world;
    world.EndMatch(1, 3);
    world.ShowAndSettle();
    const int before = DataManager::commonData().coin;
    world.screen->_btnAd->Click();
    // One frame for the video to start; the press below has to arrive while it is playing.
    world.Step();
    ASSERT_TRUE(world.engine.Service<AdService>().playing());

    world.PressBack();  // too early to skip: the video keeps the press
    EXPECT_TRUE(world.Shown()) << "the result under the video never heard it";
    EXPECT_EQ(DataManager::commonData().coin, before) << "nothing paid behind the video";

    // Had the early press stopped the video or left the screen, the label would not reach 25
    // doubled.
    world.StepSeconds(AdService::VideoLength + 0.2);
    EXPECT_EQ(world.Coins(), "+50") << "watched to the end: doubled";
    world.PressBack();
    EXPECT_EQ(DataManager::commonData().coin, before + 50) << "with the video gone, Back is Next again";
}

TEST(ResultSceneController, PlayAgainPaysExactlyAsNextAndGoesStraightToMatchmaking) {
    struct Case {
        int rank;
        int kills;
        bool video;
        int paid;
        const char* why;
    };
    // These are the same sums as at Next: 10 + 15 = 25 for a win with three bosses, 50 after a
    // video, and 3 where there was nothing to double.
    const Case cases[] = {
        {1, 3, false, 25, "the rank's reward and the kills, as Next pays"},
        {1, 3, true, 50, "a watched video doubles it, as at Next"},
        {7, 0, false, 0, "nothing earned, nothing paid"},
        {7, 0, true, 3, "and the video's three for nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ResultWorld world;
        TitleSceneController::instance()->Hide();  // as the way into the match left it
        world.EndMatch(c.rank, c.kills);
        world.ShowAndSettle();
        if (c.video) {
            world.screen->_btnAd->Click();
            world.StepSeconds(AdService::VideoLength + 0.2);
        }
        Button& again = *world.screen->_cvgRoot->sceneObject()
                             .transform()
                             .Find("Panel")
                             ->Find("BtnPlayAgain")
                             ->sceneObject()
                             .GetComponent<Button>();
        // Read after the video and before the click, so the difference is what this one button
        // paid.
        const int before = DataManager::commonData().coin;
        EXPECT_TRUE(again.Click());
        // The second click comes in the same frame, before any fade has had time to run, so the
        // screen has to close itself to input within the first click.
        EXPECT_FALSE(again.Click()) << "the screen stops taking presses at once: one pay";
        EXPECT_EQ(DataManager::commonData().coin, before + c.paid);

        const SceneObject& matchmaking = *LoadingSceneController::instance()->_objRoot;
        const SceneObject& lobby = *TitleSceneController::instance()->_objRoot;
        bool lobbySeen = false;
        // Waits up to 60 frames for the cover to close and matchmaking to appear. The lobby is
        // looked at after each step, because a glimpse lasting one frame would be missed by a
        // check at the end.
        for (int i = 0; i < 60 && !matchmaking.activeSelf(); ++i) {
            world.Step();
            lobbySeen = lobbySeen || lobby.activeSelf();
        }
        EXPECT_TRUE(matchmaking.activeSelf()) << "matchmaking behind the cover";
        EXPECT_FALSE(lobbySeen) << "straight there, past the lobby";
        EXPECT_FALSE(world.Shown()) << "the result has gone";
        EXPECT_TRUE(world.game->gameEnded()) << "the old match was cleared away";

        // Matchmaking fills up and the next match begins, as from the lobby's PLAY.
        bool started = false;
        // An upper limit of 30 × 60 frames keeps the test from hanging if the match never starts;
        // the loop normally ends as soon as the prepare phase begins.
        for (int i = 0; i < 30 * 60 && !started; ++i) {
            world.Step();
            started = world.game->inPreparePhase();
        }
        EXPECT_TRUE(started);
    }
}

TEST(ResultSceneController, AHeaderLineNamesTheRankingsColumns) {
    ResultWorld world;
    world.EndMatch(3, 0);
    world.ShowAndSettle();
    // Found by name under the panel, so the lookup is checked for null before use.
    const Transform* header = world.screen->_cvgRoot->sceneObject().transform().Find("Panel")->Find("RankHeader");
    ASSERT_NE(header, nullptr);
    const TextLabel* text = header->sceneObject().GetComponentInChildren<TextLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "[HORDE] [LASTED] NAME");
    const float headerBottom = header->sceneObject().GetComponent<RectTransform>()->screenRect().max.y;
    const float firstRowTop =
        world.screen->_rankItems.front()->sceneObject().GetComponent<RectTransform>()->screenRect().min.y;
    // Screen y grows downwards, so the header's largest y is its bottom edge and must not pass the
    // smallest y of the first row. Touching edges are allowed.
    EXPECT_LE(headerBottom, firstRowTop) << "above the rows, over none of them";
}

}  // namespace
}  // namespace horde
