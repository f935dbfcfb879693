/*
 * Runs the lobby's title screen inside a complete ShellWorld and checks what it shows, plays and
 * lets the player press. A test builds its world first and only then fetches the controller,
 * because the singleton belongs to the scene that world brings up. From there it calls a button
 * handler directly, queues raw key or pointer input, or edits the shared DataManager::commonData()
 * and calls Show() to have the set-up read it again. Where a check stands matters: before a Step
 * it proves that something happened inside the call, after one it sees the result of whole frames.
 * The waits in seconds let window fades, volume fades and timed routines run out.
 */
#include "game/lobby/TitleSceneController.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/services/GamesService.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/audio/Linker.h"
#include "game/creatures/AnimatorEventTransfer.h"
#include "game/data/DataManager.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/ProfileWindow.h"
#include "game/lobby/SettingWindow.h"
#include "game/lobby/TitleUnitController.h"
#include "game/ui/QuitGameWindow.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

using test::ShellWorld;

// A null reference counts as hidden, so a check that something is hidden also passes for a field
// that was not assigned.
bool Shown(const Ref<SceneObject>& obj) { return obj && obj->activeSelf(); }

// Builds a clip of 1000 zero samples. Nothing can be told from its sound, so the tests recognise
// it by its name or count how often a voice plays.
AudioClipPtr SilentClip(const char* name) {
    return std::make_shared<const AudioClip>(name, 1000, 1, std::vector<std::int16_t>(1000));
}

/// The boss model shown now: the model root's last child that is not on its way out.
SceneObject* CurrentModel(TitleSceneController& title) {
    Transform& root = title._trfCurrentCharModelRoot->transform();
    // The index is tested before it is lowered: three children give 2, 1, 0, and an empty root
    // ends the loop at once without the unsigned index wrapping round. Going backwards finds the
    // newest model first.
    for (std::size_t i = root.childCount(); i-- > 0;) {
        // A replaced model stays a child of the root until the frame is stepped, so right after a
        // rebuild the old and the new one are both here. Skipping the pending one lets a test look
        // at the new model without a Step.
        if (!root.GetChild(i)->sceneObject().destroyPending()) return &root.GetChild(i)->sceneObject();
    }
    return nullptr;
}

// Sends a whole press of Back, which reaches the game as the escape key. Down and up get a frame
// each, so two frames have passed when this returns, and the key is up again for the next press.
void PressBack(ShellWorld& world) {
    world.engine.input().QueueKey("escape", true);
    world.Step();
    world.engine.input().QueueKey("escape", false);
    world.Step();
}

TEST(TitleSceneController, FirstLaunchGoesStraightToTheSummonScreenAReturningPlayerStays) {
    const struct {
        ShellWorld::Save save;
        bool summon;
        const char* why;
    } cases[] = {
        {ShellWorld::Save::NewPlayer, true, "no boss and an empty collection: the starting coins buy the first boss"},
        {ShellWorld::Save::ReturningPlayer, false, "a selected, owned boss: the lobby stays"},
    };
    for (const auto& c : cases) {
        ShellWorld world(1, c.save);
        // Gives the switch to the summon screen time to finish, and equally gives a wrong switch
        // time to show for the returning player.
        world.StepSeconds(0.6);
        // The two roots are checked as opposites, so a case fails if both screens show or if
        // neither does.
        EXPECT_EQ(Shown(GotchaScene::instance()->_objRoot), c.summon) << c.why;
        EXPECT_EQ(Shown(TitleSceneController::instance()->_objRoot), !c.summon) << c.why;
    }
}

TEST(TitleSceneController, ShowsEachButtonOnlyWhenItLeadsSomewhere) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    auto& common = DataManager::commonData();
    const int boss = common.selectedBossId;
    std::vector<int> everyBoss;
    // Taken from the master data, so the case with everything collected still means every boss
    // when the table grows.
    for (const CreatureData* b : CreatureMasterData::GetZombieBosses()) everyBoss.push_back(b->id);

    const struct {
        int coin;
        bool allCollected;
        int selected;
        bool summon, play;
        const char* why;
    } cases[] = {
        {100, false, boss, true, true, "exactly the summon cost and a boss left to find"},
        {99, false, boss, false, true, "one coin short of a summon"},
        {5000, true, boss, false, true, "nothing left to summon, whatever the coins"},
        {100, false, 0, true, false, "no boss selected: nothing to play or browse with"},
    };
    // All cases run in one world and the data carries over from one to the next, so each sets all
    // three fields itself. With 100 coins the summon button shows, with 99 it does not.
    for (const auto& c : cases) {
        common.coin = c.coin;
        common.obtainedZombies = c.allCollected ? everyBoss : std::vector<int>{boss};
        common.selectedBossId = c.selected;
        title.Show();  // the collection is read by the set-up
        world.Step();
        EXPECT_EQ(Shown(title._objBtnGacha), c.summon) << c.why;
        EXPECT_EQ(Shown(title._objBtnPlay), c.play) << c.why;
        // The character button shares the play button's expectation, since both depend on a boss
        // being selected and not on the coins.
        EXPECT_EQ(Shown(title._objBtnCharacter), c.play) << c.why;
        // An id of 0 stands for no selection, so the last case expects the model root to hold no
        // live model.
        EXPECT_EQ(CurrentModel(title) != nullptr, c.selected > 0) << c.why << ": the title model";
    }
}

TEST(TitleSceneController, BackOpensTheQuitDialogOnlyWhenNoLobbyWindowShows) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    QuitGameWindow& quit = *title._quitGameWindow;
    // Starts the dialog in the other mode, so the Title mode checked below must have been set by
    // the Back press and cannot be a leftover.
    quit.SetDisplayMode(QuitGameWindow::Mode::Gotcha);
    PressBack(world);
    EXPECT_TRUE(quit._cvgRoot->sceneObject().activeSelf());
    EXPECT_EQ(quit.displayMode(), QuitGameWindow::Mode::Title);
    EXPECT_EQ(quit._lblContent->text(), "Do you want to\nquit this game?");
    // Lets the dialog finish fading in before it is closed. The second wait covers the fade out,
    // after which its root is inactive.
    world.StepSeconds(0.6);
    quit.BtnClose();
    world.StepSeconds(0.5);
    // An assertion that stops the test, because the settings part below proves nothing if the
    // dialog is still open from the first part.
    ASSERT_FALSE(quit._cvgRoot->sceneObject().activeSelf());

    // With the settings window open, Back closes that window and leaves the dialog shut.
    title.OnBtnSettingClick();
    world.StepSeconds(0.6);
    ASSERT_TRUE(title._settingWindow->isShowing());
    PressBack(world);
    // Checked twice: here just after the press, while the settings window is still on its way out,
    // and again once it has gone. A dialog that opened late, when the lobby became topmost, would
    // be caught by the second check.
    EXPECT_FALSE(quit._cvgRoot->sceneObject().activeSelf());
    world.StepSeconds(0.4);
    EXPECT_FALSE(title._settingWindow->isShowing());
    EXPECT_FALSE(quit._cvgRoot->sceneObject().activeSelf());
}

TEST(TitleSceneController, BackOnTheLeaderboardClosesItAndLeavesTheQuitDialogShut) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    QuitGameWindow& quit = *title._quitGameWindow;
    GamesService& games = world.engine.Service<GamesService>();
    title.OnBtnLeaderboardClick();
    world.Step();
    // The service reports the id of the list on screen, and an empty string once none is shown.
    // Without a list actually up, the Back press below would test the bare lobby.
    ASSERT_FALSE(games.shownLeaderboard().empty());

    PressBack(world);
    EXPECT_TRUE(games.shownLeaderboard().empty()) << "Back closes the topmost layer, the leaderboard";
    EXPECT_FALSE(quit._cvgRoot->sceneObject().activeSelf()) << "the lobby under it never heard the press";
    world.StepSeconds(1.0);
    EXPECT_FALSE(quit._cvgRoot->sceneObject().activeSelf()) << "no dialog turns up once the list is gone";

    // The counterpart to the checks above: the same press now opens the dialog, so its absence
    // before was due to the leaderboard and not to a Back key that does nothing.
    PressBack(world);
    EXPECT_TRUE(quit._cvgRoot->sceneObject().activeSelf()) << "with nothing over the lobby, Back asks to quit";
}

TEST(TitleSceneController, BackWhileAWindowFadesInDoesNothing) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    QuitGameWindow& quit = *title._quitGameWindow;
    title.OnBtnProfileClick();
    // One frame is enough to start the fade but not to end it. A window reports isShowing() only
    // after its fade in, so during this time that flag alone cannot tell that something covers the
    // lobby.
    world.Step();
    ASSERT_FALSE(title._profileWindow->isShowing()) << "still fading in";
    PressBack(world);
    EXPECT_FALSE(quit._cvgRoot->sceneObject().activeSelf()) << "the window is the topmost layer, not the lobby";
    // Runs past the end of the fade. Had the press been taken as a close, the window would not be
    // showing now.
    world.StepSeconds(0.6);
    EXPECT_TRUE(title._profileWindow->isShowing()) << "nor did it close the window in the middle of its fade";
}

TEST(TitleSceneController, ASelectionElsewhereRebuildsTheModelAtOnceInTheNewTeamColour) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    const auto bosses = CreatureMasterData::GetZombieBosses();
    // The test changes from the first boss to the second, so the table must hold at least two. The
    // name check below confirms that the first is the one selected at the start.
    ASSERT_GE(bosses.size(), 2u);
    ASSERT_NE(CurrentModel(title), nullptr);
    EXPECT_EQ(CurrentModel(title)->name(), bosses[0]->prefabName);

    // No Step and no Show() follow before the next check, so the change of selection itself has to
    // reach the title screen and rebuild the model.
    DataManager::commonData().SetCharacter(bosses[1]->id, false);
    SceneObject* model = CurrentModel(title);
    ASSERT_NE(model, nullptr) << "rebuilt in the same call, not on the next show";
    EXPECT_EQ(model->name(), bosses[1]->prefabName);
    // The old model was only marked for destruction; stepping the frame removes it and leaves one
    // child. Without this removal, models would pile up under the root with every selection.
    world.Step();
    EXPECT_EQ(title._trfCurrentCharModelRoot->transform().childCount(), 1u) << "the old model is gone";

    const int team = DataManager::commonData().selectedTeamId;
    MeshRenderer* skin = model->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(skin, nullptr);
    // The team's hue at the share every screen mixes it in (its alpha carries no strength).
    const Color color = GlobalManager::GetTeamColor(team, false);
    // The expected alpha is 0 whatever alpha the team colour has, so the material takes the hue
    // alone from GetTeamColor.
    EXPECT_EQ(skin->materials().front()->GetColor("_BloodColor"), Color(color.r, color.g, color.b, 0.f));
    AnimatorEventTransfer* relay = model->GetComponentInChildren<AnimatorEventTransfer>(true);
    ASSERT_NE(relay, nullptr);
    // The animator's events arrive on the model, while the code that answers them sits on the
    // title's object. A new model needs its relay pointed there again, or its bite event would
    // have no receiver.
    EXPECT_EQ(relay->target(), &title.sceneObject()) << "the model's events reach the lobby";
    ASSERT_NE(title.audioSourceCurrentChar(), nullptr);
    EXPECT_EQ(title.audioSourceCurrentChar()->outputAudioMixerGroup.name(), "Title");
}

TEST(TitleSceneController, EverySetUpDrawsATeamFromOneToEightAndPutsTheMorningThemeBack) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    auto& common = DataManager::commonData();
    std::set<int> seen;
    // With eight equally likely teams, the chance that 200 draws miss at least one is about 2 in
    // 100 billion, so the comparison after the loop does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        // 10 lies outside the expected range, so a Show() that left the team alone would put 10
        // into the set and fail the comparison.
        common.selectedTeamId = 10;
        common.gameTheme = 0;
        // The night picture is switched on by hand each time, so the checks at the end prove that
        // the set-up hides it again and does not just find it hidden.
        title._objTitleNight->SetActive(true);
        title.Show();
        seen.insert(common.selectedTeamId);
        EXPECT_EQ(common.gameTheme, 1);
    }
    // Comparing whole sets checks both directions: no team outside 1 to 8 was drawn, and none of
    // the eight was left out.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(Shown(title._objTitleDay));
    EXPECT_FALSE(Shown(title._objTitleNight));
}

TEST(TitleSceneController, TheVoiceFadesFromFullToSilenceAndComesBackAtOnce) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    AudioMixer& mixer = world.engine.Service<AudioSystem>().mixer();
    title.TurnVolumeSmall();
    // About the middle of the fade. The bounds of -1 and -79 are wide on purpose: they show that
    // the volume is on its way and do not tie the test to the shape of the curve.
    world.StepSeconds(0.25);
    const float halfway = *mixer.GetFloat("TitleVolume");
    EXPECT_LT(halfway, -1.f);
    EXPECT_GT(halfway, -79.f);
    world.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(*mixer.GetFloat("TitleVolume"), -80.f);

    // The parameter stands at -80 here. One frame later it is above -10, which is only possible if
    // the new fade started from full volume.
    title.TurnVolumeSmall();  // from 0 again, not from where the parameter stands
    world.Step();
    EXPECT_GT(*mixer.GetFloat("TitleVolume"), -10.f);
    // Checked without a Step, so the volume must be back within the call itself.
    title.ResetVolume();
    EXPECT_FLOAT_EQ(*mixer.GetFloat("TitleVolume"), 0.f);
    // Longer than the rest of the fade that was running. If ResetVolume only wrote the value and
    // left the fade alive, the volume would be at -80 again by now.
    world.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(*mixer.GetFloat("TitleVolume"), 0.f) << "the cut-off fade does not pull it down again";
}

TEST(TitleSceneController, TheModelsBiteEventPlaysTheEatSoundOnItsVoice) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    // With a single clip in the list, whichever way a sound is picked, it is this one.
    Linker::instance()->_zombieEats = {SilentClip("Eat")};
    AudioSource* voice = title.audioSourceCurrentChar();
    ASSERT_NE(voice, nullptr);
    // The voice may already have played something, so the test compares with the count before the
    // event instead of with a fixed number.
    const int before = voice->oneShotCount();
    // Sends the event by name through the model's own relay, the way an animation would. Calling
    // the controller directly would miss a relay with the wrong target or a method that is not
    // found under that name.
    CurrentModel(title)->GetComponentInChildren<AnimatorEventTransfer>(true)->SendEventToTarget("PlayEatSound");
    EXPECT_EQ(voice->oneShotCount(), before + 1);
}

TEST(TitleSceneController, ExplosionsGoOffAtRandomBetweenOneAndFiveSecondsWithABang) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    Linker::instance()->_seExplosions = {SilentClip("Boom")};
    // With no effects in the list, the check that nothing plays yet would pass without testing
    // anything.
    ASSERT_FALSE(title._fxExplosions.empty());
    auto anyPlaying = [&] {
        for (auto& fx : title._fxExplosions) {
            if (fx->isPlaying()) return true;
        }
        return false;
    };
    // The routine started with the scene, two frames ago.
    world.StepSeconds(0.9);
    EXPECT_FALSE(anyPlaying()) << "the first explosion waits at least a second";
    bool played = false, banged = false;
    // At 60 frames a second, 260 frames are about 4.3 s. Together with the 0.9 s above that makes
    // 5.2 s, just past the longest wait of 5 s. The loop ends early once an explosion is seen.
    for (int i = 0; i < 260 && !played; ++i) {
        world.Step();
        for (auto& fx : title._fxExplosions) {
            if (!fx->isPlaying()) continue;
            played = true;
            // The bang is looked for on the effect's own object, in the same frame in which the
            // effect is first seen playing.
            AudioSource* source = fx->sceneObject().GetComponent<AudioSource>();
            banged = source && source->isPlaying() && source->clip() && source->clip()->name() == "Boom";
        }
    }
    EXPECT_TRUE(played) << "by five seconds one has gone off";
    EXPECT_TRUE(banged);
}

TEST(TitleSceneController, TheDoorButtonsReachTheirWindowsAndServices) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    title.OnBtnLeaderboardClick();
    EXPECT_EQ(world.engine.Service<GamesService>().shownLeaderboard(), "leaderboard_minions");

    auto& common = DataManager::commonData();
    // Keeps a copy of the collection, because the same test needs it back for the second click.
    const std::vector<int> owned = common.obtainedZombies;
    common.obtainedZombies.clear();
    // The handler is called directly, past the button that the set-up may have hidden, so it has
    // to refuse an empty collection by itself.
    title.OnBtnCharacterClick();
    EXPECT_TRUE(Shown(title._objLobbyUI)) << "an empty collection opens nothing";
    common.obtainedZombies = owned;
    title.OnBtnCharacterClick();
    EXPECT_FALSE(Shown(title._objLobbyUI)) << "the character window has the screen";
    // The character window takes the lobby UI away, and this call brings it back. A window that
    // covers the lobby must make it on closing, or the buttons stay hidden.
    title.OnOtherWindowClosed();
    EXPECT_TRUE(Shown(title._objLobbyUI));

    title.OnBtnProfileClick();
    world.StepSeconds(0.6);
    EXPECT_TRUE(title.isThereWindowShowing());
}

TEST(TitleSceneController, EditingTheNameInTheLobbySavesIt) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    TextInput& input = *title._ipfUsername;
    EXPECT_EQ(input.text(), DataManager::commonData().username) << "the set-up shows the stored name";
    input.Focus();
    // The text changes without a notification, so the save can only come from EndEdit, the end of
    // the edit.
    input.SetTextWithoutNotify("Rotten Ron");
    input.EndEdit();
    EXPECT_EQ(DataManager::commonData().username, "Rotten Ron");
    // Reads the record back from storage. The check above covers only the copy in memory, which
    // would be lost when the game closes.
    auto stored = DataManager::GetData<DataManager::Common>("Common");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->username, "Rotten Ron");
}

TEST(TitleSceneController, TheBackgroundChaseRunsItsCourseAndStartsOver) {
    ShellWorld world;
    SceneObject* leaderObj = world.engine.FindObject("Leader");
    ASSERT_NE(leaderObj, nullptr);
    TitleUnitController& leader = *leaderObj->GetComponent<TitleUnitController>();
    ASSERT_TRUE(leader.inCrowd()) << "the lobby's own ground carries the figures";
    int resets = 0;
    // Stops after 1800 frames, 30 s at 60 frames a second, so a leader that gets stuck fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 60 * 30 && resets < 2; ++frame) {
        const bool walking = leader.inCrowd();
        world.Step();
        // Counts the moment the leader leaves the crowd, not the frames it spends outside, so a
        // reset lasting several frames counts once. The second reset proves that it walked the
        // whole way again after the first.
        if (walking && !leader.inCrowd()) ++resets;
    }
    EXPECT_EQ(resets, 2) << "the leader gets round the wrecks to its goal, again and again";
}

TEST(TitleSceneController, TheNameFieldTakesPressesOnlyWhenNoWindowCoversIt) {
    ShellWorld world;
    world.engine.Service<UISystem>();
    TitleSceneController& title = *TitleSceneController::instance();
    TextInput& input = *title._ipfUsername;
    // The middle of the field as laid out on screen, so the tap follows the layout if the field is
    // moved.
    const glm::vec2 field = input.sceneObject().GetComponent<RectTransform>()->screenRect().center();
    auto tap = [&](glm::vec2 at) {
        world.engine.input().QueuePointer(at, true);
        world.Step();
        world.engine.input().QueuePointer(at, false);
        world.Step();
    };
    world.StepSeconds(0.5);  // the loading cover has gone
    tap(field);
    EXPECT_TRUE(input.focused());
    // 300 units to the side is meant to clear the field, so this tap lands elsewhere and takes the
    // focus away.
    tap(field + glm::vec2(0.f, 300.f));
    EXPECT_FALSE(input.focused()) << "a press elsewhere ends the edit";

    title.OnBtnProfileClick();
    world.StepSeconds(0.6);
    // The same point that gave the field focus earlier. Only the open window is different, so it
    // must be what stops the press.
    tap(field);
    EXPECT_FALSE(input.focused()) << "the window's backdrop catches the press";
}

}  // namespace
}  // namespace horde
