/*
 * Plays matches through GameController and checks when they begin, end, announce a death and hand
 * over to the result screen or the lobby. Apart from the countdown test, the tests start in a
 * running match where the player leads team 1 and bots[i] leads team i + 2, so bots[3] is the boss
 * of team 5. They report deaths or press keys, step the world, and read the outcome from the
 * controller's state, its labels and the two screens. Waits are split to stop just short of a
 * deadline and then pass it, which pins the delay from both sides.
 */
#include "game/match/GameController.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerData.h"
#include "game/flow/ResultSceneController.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/GamePrepareController.h"
#include "game/ui/QuitGameWindow.h"
#include "support/BotMatchWorld.h"
#include "support/ShellWorld.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

using test::TestBot;
using test::TestMainChar;

/// A running match with the result screen and the match's announcement at hand.
class MatchWorld : public test::BotMatchWorld {
public:
    // Asks the result screen itself, so it also covers the way from the controller's announcement
    // to the screen that shows it.
    bool ResultShown() const { return ResultSceneController::instance()->_objRoot->activeSelf(); }
    // Takes two frames, one with the key down and one with it up, so that calling it again makes a
    // new press instead of prolonging the old one.
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
    }
    // Reads the label without looking at the alpha of its group: this is what was announced last,
    // not whether it can still be seen.
    std::string Inform() const { return game->layout()._lblInform->text(); }
};

TEST(GameController, PreparationWaitsForTheCountdownThenRuns) {
    test::ShellWorld world;
    GameController* game = GameController::instance();
    EXPECT_TRUE(game->gameEnded()) << "idle";
    game->PrepareGame();
    EXPECT_TRUE(game->gameEnded());
    // gameEnded() is true both when idle and while preparing, so this flag is what tells the two
    // apart.
    EXPECT_TRUE(game->inPreparePhase());
    EXPECT_TRUE(game->layout()._objRoot->activeSelf());
    world.StepSeconds(2.9);
    EXPECT_TRUE(game->gameEnded()) << "the countdown lasts 3 s";
    // 2.9 + 0.15 = 3.05 s, just past the countdown of 3 s.
    world.StepSeconds(0.15);
    EXPECT_FALSE(game->gameEnded());
    EXPECT_FALSE(game->inPreparePhase());
    EXPECT_EQ(game->layout()._lblKillCount->text(), "0");
}

TEST(GameController, TheNinthBossDeathEndsTheMatchAndTheEighthDoesNot) {
    MatchWorld world;
    // Bots 0 to 6 make seven deaths, the player's report below the eighth, and bots[7] the ninth.
    for (int i = 0; i < 7; ++i) world.Kill(world.bots[static_cast<std::size_t>(i)], 10);
    world.game->OnZombieBossDie(world.player);  // the player's death counts, but the player...
    // The hp also decides how the result comes: with some left it shows in the frame of the ninth
    // death, while at 0, as in the next test, it waits three seconds.
    world.player->SetHp(100.f);                 // ... is revived here so only the count matters
    EXPECT_EQ(world.game->bossDeathCount(), 8);
    EXPECT_FALSE(world.game->gameEnded());
    world.Kill(world.bots[7], 10);
    EXPECT_TRUE(world.game->gameEnded());
    EXPECT_TRUE(world.ResultShown()) << "the player is the last alive: the result comes in the same frame";
}

TEST(GameController, ThePlayersDeathAsTheNinthEndsOnceWithTheResultThreeSecondsLater) {
    MatchWorld world;
    // These eight deaths leave the match running with bots[8] still alive, so the player's own
    // death is the ninth.
    for (int i = 0; i < 8; ++i) world.Kill(world.bots[static_cast<std::size_t>(i)], 1);
    world.player->SetHp(0.f);
    world.game->OnZombieBossDie(world.player);  // the ninth death ends the match...
    world.game->OnPlayerDie();                  // ... and the player's own report does nothing more
    EXPECT_TRUE(world.game->gameEnded());
    world.StepSeconds(2.9);
    EXPECT_FALSE(world.ResultShown());
    world.StepSeconds(0.15);
    EXPECT_TRUE(world.ResultShown());
    EXPECT_NEAR(ResultSceneController::instance()->gameTime(), world.game->gameTime(), 1e-6);
}

TEST(GameController, AnnouncesBotDeathsAndCreditsThePlayersTeam) {
    MatchWorld world;
    // The kill is credited by the team number passed here, not by a particular attacker, which is
    // why a minion's kill counts for the player.
    world.Kill(world.bots[0], 1);  // by one of the player's minions: they carry team 1
    EXPECT_EQ(world.Inform(), "You killed Bot2.");
    EXPECT_EQ(world.game->mainPlayerKillCount(), 1);
    EXPECT_EQ(world.game->layout()._lblKillCount->text(), "1");
    world.Kill(world.bots[1], -1);  // deadzone or bomb: no attacker
    EXPECT_EQ(world.Inform(), "Bot3 has died.");
    world.Kill(world.bots[2], 5);  // another bot
    EXPECT_EQ(world.Inform(), "Bot4 has died.");
    EXPECT_EQ(world.game->mainPlayerKillCount(), 1);

    FadingGroup* group = world.game->layout()._lblInform->sceneObject().GetComponent<FadingGroup>();
    // The first sample falls where the text is fully opaque, the second at 0.31 + 2.25 = 2.56 s,
    // when the fade-out is over. The three kills above share one frame, so the times run from all
    // of them alike.
    world.StepSeconds(0.31);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    world.StepSeconds(2.25);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f) << "fades out after 2 s";
    // Team 4 is bots[2], the last of the three killed above.
    for (const Score& score : world.game->scores()) {
        if (score.teamId == 4) {
            EXPECT_GT(score.surviveTime, 0.f) << "its death time is recorded";
        }
    }
}

TEST(GameController, BackPausesTheMatchInTheQuitDialogOnlyOnce) {
    MatchWorld world;
    QuitGameWindow* dialog = world.game->layout()._quitGameWindow.get();
    world.engine.input().QueueKey("escape", true);
    world.Step();
    world.engine.input().QueueKey("escape", false);
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 0.f);
    EXPECT_EQ(dialog->displayMode(), QuitGameWindow::Mode::Ingame);
    EXPECT_EQ(dialog->_lblContent->text(), "Do you want to\nreturn to the lobby?");
    // Taken after the frame that paused the match, so any game time leaking through the 0.6 s
    // below would show as a difference.
    const float timeAtPause = world.game->gameTime();
    world.StepSeconds(0.6);
    EXPECT_TRUE(dialog->isShowing()) << "the fade runs on real time";
    EXPECT_FLOAT_EQ(world.game->gameTime(), timeAtPause);

    // OK leaves the match for the lobby; the close callback restores the time scale.
    dialog->BtnOkClick();
    // The time scale is checked 0.4 s after OK and the change to the lobby 1.1 s after it, since
    // the dialog fades out before the match gives way.
    world.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 1.f);
    world.StepSeconds(0.7);
    EXPECT_FALSE(world.game->layout()._objRoot->activeSelf());
    EXPECT_TRUE(TitleSceneController::instance()->_objRoot->activeSelf());
}

TEST(GameController, BackDuringTheDialogsFadeInLeavesItAndBackOnceShownClosesIt) {
    MatchWorld world;
    QuitGameWindow& dialog = *world.game->layout()._quitGameWindow;
    FadingGroup& root = *dialog._cvgRoot;
    world.PressBack();
    world.StepSeconds(0.2);
    // Kept to compare with the alpha after the second press: a Back that closed the dialog or
    // began the fade again would not leave it higher.
    const float fading = root.alpha();
    ASSERT_GT(fading, 0.f);
    ASSERT_FALSE(dialog.isShowing());

    // As for any window that fades in, Back does nothing yet: the fade goes on from where it was.
    world.PressBack();
    EXPECT_GT(root.alpha(), fading) << "Back during the fade-in left the fade running";
    world.StepSeconds(0.5);
    ASSERT_TRUE(dialog.isShowing());
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 0.f);

    world.PressBack();
    world.StepSeconds(0.6);
    // isShowing() is false during the fade-in as well, as seen above, so only the inactive root
    // proves that the dialog is closed.
    EXPECT_FALSE(root.sceneObject().activeSelf()) << "the dialog closed for good";
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 1.f) << "and the match runs again";
    EXPECT_TRUE(world.game->layout()._objRoot->activeSelf());
}

TEST(GameController, AfterBackABossDeathShowsNoResult) {
    MatchWorld world;
    world.game->OnBtnBackClick();
    for (int i = 0; i < 9; ++i) world.Kill(world.bots[static_cast<std::size_t>(std::min(i, 8))], 10);
    // Four seconds outlast the three that a result may wait after a death, so a delayed result
    // would be caught as well as an immediate one.
    world.StepSeconds(4.0);
    EXPECT_FALSE(world.ResultShown());
}

TEST(GameController, RegistryListsAZombieOnceButChecksTheCameraEachTime) {
    MatchWorld world;
    auto& minion = world.engine.CreateObject("Minion", &world.game->layout()._trfUnitRoot->transform())
                       .AddComponent<test::TestMinion>();
    // The camera check depends on the team: this minion is on the player's, the enemy further down
    // is not.
    minion.SetTeamDirect(1);
    // Counted from here because the set-up may already have caused checks of its own. Two
    // registrations and two removals then make before + 4, though only the first of each pair
    // changes the list.
    const int before = world.player->cameraChecks;
    world.game->RegisterZombie(&minion);
    world.game->RegisterZombie(&minion);
    EXPECT_EQ(world.game->listZombie().size(), 1u);
    EXPECT_EQ(world.player->cameraChecks, before + 2);
    world.game->RemoveZombie(&minion);
    world.game->RemoveZombie(&minion);  // absent: nothing to remove, the check still runs
    EXPECT_TRUE(world.game->listZombie().empty());
    EXPECT_EQ(world.player->cameraChecks, before + 4);

    auto& enemy = world.engine.CreateObject("Enemy", &world.game->layout()._trfUnitRoot->transform())
                      .AddComponent<test::TestMinion>();
    enemy.SetTeamDirect(4);
    world.game->RegisterZombie(&enemy);
    EXPECT_EQ(world.player->cameraChecks, before + 4) << "another team's zombie does not move the camera";
}

TEST(GameController, FindsBossesByTeamAndKillersThroughMinions) {
    MatchWorld world;
    EXPECT_EQ(world.game->GetBossController(1), world.player);
    EXPECT_EQ(world.game->GetBossController(5), world.bots[3]);
    EXPECT_EQ(world.game->GetBossController(11), nullptr);

    FakePlayer bot5(&world.names[3], 2001);
    world.bots[3]->SetPlayerData(&bot5);
    auto& minion = world.engine.CreateObject("Minion").AddComponent<test::TestMinion>();
    minion.SetBoss(world.bots[3]);
    // The cause is the minion, but the killer is the player data of its boss, so the lookup goes
    // from minion to bots[3] to bot5.
    world.game->SetDeathCause(&minion, DamageSourceType::Unit);
    EXPECT_EQ(world.game->killer(), &bot5);
    // No attacker clears the killer left by the call before, while the kind of damage is still
    // recorded.
    world.game->SetDeathCause(nullptr, DamageSourceType::Exploded);
    EXPECT_EQ(world.game->killer(), nullptr);
    EXPECT_EQ(world.game->killedByType(), DamageSourceType::Exploded);
}

TEST(GameController, TheKillerIsNamedAfterItsBodyIsGoneAndForgottenWhenTheBotsAreDrawnAgain) {
    MatchWorld world;
    world.shell().SetFakePlayers();
    // The list starts with team 1, so index 4 holds the bot player of team 5.
    const FakePlayer* five = world.shell().listFakePlayers()[4].get();
    world.bots[3]->SetPlayerData(five);  // team 5's boss, as the spawning would give it
    world.game->SetDeathCause(world.bots[3], DamageSourceType::Unit);
    world.engine.Destroy(&world.bots[3]->sceneObject());
    world.Step();
    EXPECT_EQ(world.game->killer(), five) << "the bot player of the killer's team, body or not";

    // The shell draws the next match's bots: the old record is gone, and so is the killer.
    world.shell().SetFakePlayers();
    // Team 5 has a new bot player by now, so a lookup by team alone would name one who killed
    // nobody; drawing the bots has to forget the killer too.
    EXPECT_EQ(world.game->killer(), nullptr);
}

TEST(GameController, AnnouncesTheResultOnceWithTheMatchTimeAndTheLeaveOnOk) {
    MatchWorld world;
    std::vector<float> results;
    int leaves = 0;
    // Collecting the times in a list shows both how often the signal fired and what it carried.
    const Connection result = world.game->resultDue().Connect([&](float time) { results.push_back(time); });
    const Connection leave = world.game->leaveRequested().Connect([&] { ++leaves; });
    world.StepSeconds(1.0);
    world.player->SetHp(0.f);
    world.game->OnPlayerDie();
    world.game->OnPlayerDie();  // a second report of the same end changes nothing
    const float endedAt = world.game->gameTime();
    world.StepSeconds(2.9);
    EXPECT_TRUE(results.empty()) << "the result waits 3 s after the player's death";
    world.StepSeconds(0.2);
    ASSERT_EQ(results.size(), 1u);
    // endedAt was read right after the death, so the three seconds of waiting are not part of the
    // reported time.
    EXPECT_FLOAT_EQ(results[0], endedAt);
    EXPECT_EQ(leaves, 0);

    world.game->OnBtnBackClick();
    EXPECT_EQ(leaves, 1);
    // Leaving sends its own signal and does not announce the result a second time.
    EXPECT_EQ(results.size(), 1u);
}

TEST(GameController, HideClearsTheUnitsAndRestoresTheZone) {
    MatchWorld world;
    // Moves the scale away from 550 as a shrink would, so that finding 550 again proves a reset.
    world.game->trfDeadZone()->SetLocalScale(glm::vec3(100.f, 1.f, 100.f));
    // A Ref turns false once its object is destroyed; the plain pointer in world.bots could not
    // tell.
    Ref<TestBot> bot(world.bots[0]);
    world.game->Hide();
    world.Step();
    EXPECT_FALSE(bot) << "units go with the match";
    EXPECT_FLOAT_EQ(world.game->trfDeadZone()->localScale().x, 550.f);
    EXPECT_FALSE(world.game->layout()._objRoot->activeSelf());
}

}  // namespace
}  // namespace horde
