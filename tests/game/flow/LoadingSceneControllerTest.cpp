/*
 * Plays the matchmaking screen frame by frame: ten team slots, nine of them bots that connect one
 * after another, with a line of text, a bar and a cycling status, until the black cover hands over
 * to the match. MatchmakingWorld sets a common starting point and reads off what the screen shows,
 * and the tests compare that with the bots the shell has drawn. Some tests call Show on the screen
 * directly, where a cover that appears can only be the hand-over; others come through the shell as
 * Play does. The dialog tests lean on the difference between game time, which stops, and real
 * time, on which the dialog fades.
 */
#include "game/flow/LoadingSceneController.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/creatures/LobbyAnimations.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/Linker.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/flow/LoadingPlayerController.h"
#include "game/lobby/TitleSceneController.h"
#include "game/ui/QuitGameWindow.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

// One stepped frame in seconds. Tolerances below are given in frames, because the end of a wait
// can only be seen at the edge of a frame.
constexpr float Frame = test::TestWorld::FrameTime;

/// The main scene with the player on `playerTeam`, the matchmaking screen not yet opened, and a
/// match that spawns nothing when the screen hands over to it.
class MatchmakingWorld : public test::ShellWorld {
public:
    // The base class has the main scene running before this body starts, so the screen can be
    // looked up here.
    explicit MatchmakingWorld(int playerTeam, std::uint32_t seed = 1) : ShellWorld(seed) {
        EmptyMatch();
        // Set before a test opens the screen, because the slots are dressed for this team when it
        // opens.
        DataManager::commonData().selectedTeamId = playerTeam;
        screen = LoadingSceneController::instance();
        log.clear();  // only what the screen itself logs counts
    }

    // Teams count from 1 and the array from 0, so team 4 is at index 3. The team must be between 1
    // and 10, as nothing checks it here.
    LoadingPlayerController& Slot(int team) { return *screen->_loadingPlayers[static_cast<std::size_t>(team - 1)]; }
    std::string Inform() const { return screen->_lblInform->text(); }
    std::string Progress() const { return screen->_lblProgress->text(); }
    float Bar() const { return screen->_sldLoadingBar->fillAmount(); }
    // A speed of 0 holds a bot at the start of its rise, and 1 lets it go.
    float RiseSpeed(int team) { return Slot(team).animator()->GetFloat("AnimSpeedRise"); }
    std::string State(int team) { return std::string(Slot(team).animator()->currentState().name); }
    // True from the first frame of the cover's fade, well before full black. After
    // LoadingBeforeGame it is also true while that first cover is still up, so a test has to let
    // it pass.
    bool CoverStarted() { return shell()._cvgBlackCover->sceneObject().activeSelf(); }
    // A replaced model can still be among the children while its destruction is pending. The first
    // child that is not on its way out is the current one, and null means that there is none.
    SceneObject* Model(int team) {
        Transform& root = Slot(team)._trfModelRoot->transform();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            if (!root.GetChild(i)->sceneObject().destroyPending()) return &root.GetChild(i)->sceneObject();
        }
        return nullptr;
    }
    /// The team colour the slot's skin was painted with, without its alpha.
    glm::vec3 Blood(int team) {
        std::vector<MeshRenderer*> renderers;
        // The flag includes inactive children, so the colour is found on hidden parts too.
        Slot(team).sceneObject().GetComponentsInChildren(renderers, true);
        for (MeshRenderer* r : renderers) {
            if (r->sceneObject().destroyPending()) continue;
            for (auto& m : r->materials()) {
                if (m && m->HasProperty("_BloodColor")) return glm::vec3(m->GetColor("_BloodColor"));
            }
        }
        // No real colour has negative parts, so a slot with no painted skin fails the comparison
        // and cannot pass for black.
        return glm::vec3(-1.f);
    }
    // Sends the key down and up in two separate frames, so that the screen gets to see both. Two
    // frames pass in each call, which the fade checks below make use of.
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
    }

    LoadingSceneController* screen = nullptr;
};

// Works for the player's team as well, since the shell draws a bot for all ten.
std::string BotName(MatchmakingWorld& world, int team) {
    return world.shell().listFakePlayers()[static_cast<std::size_t>(team - 1)]->data()->name;
}

TEST(LoadingSceneController, PlayerOnTeamFourWalksAtOnceWithTheMarkerWhileTheNineBotsAreHeld) {
    MatchmakingWorld world(4);
    world.screen->Show();
    world.Step();
    // The slot of the player shows the boss from the save, the other slots the boss of their bot.
    const CreatureData* own = CreatureMasterData::GetCreature(DataManager::commonData().selectedBossId);
    ASSERT_NE(own, nullptr);
    for (int team = 1; team <= 10; ++team) {
        SCOPED_TRACE("team " + std::to_string(team));
        LoadingPlayerController& slot = world.Slot(team);
        EXPECT_EQ(slot.teamId(), team);
        EXPECT_EQ(slot._objMainCharSign->activeSelf(), team == 4);
        ASSERT_NE(slot.animator(), nullptr);
        EXPECT_EQ(slot.animator()->asset(), LobbyAnimations::Matchmaking());
        const int bossId =
            team == 4 ? own->id : world.shell().listFakePlayers()[static_cast<std::size_t>(team - 1)]->bossId();
        ASSERT_NE(world.Model(team), nullptr);
        EXPECT_EQ(world.Model(team)->name(), CreatureMasterData::GetCreature(bossId)->prefabName)
            << "the team's boss replaced the placeholder";
        EXPECT_EQ(world.State(team), team == 4 ? "Move" : "Rise");
        if (team != 4) {
            // In the Rise state with speed 0, the animator stays on the first pose until the bot
            // connects.
            EXPECT_FLOAT_EQ(world.RiseSpeed(team), 0.f) << "held at the start of the rise";
        }
        const glm::vec3 expected(GlobalManager::GetTeamColor(team, false));
        // The comparison leaves out alpha and allows for float rounding.
        EXPECT_NEAR(glm::distance(world.Blood(team), expected), 0.f, 1e-5f);
        EXPECT_NE(slot.audioSourceCurrentChar(), nullptr);
        // Climbs from the audio source to its slot. A source left over from the placeholder, or
        // one of another slot, would not lead back here.
        EXPECT_EQ(
            world.Slot(team).audioSourceCurrentChar()->sceneObject().GetComponentInParent<LoadingPlayerController>(),
            &slot)
            << "the voice is the new model's";
    }
    EXPECT_EQ(world.Inform(), "");
    EXPECT_EQ(world.CountLogged(LogLevel::Error), 0);
}

TEST(LoadingSceneController, BotsConnectInTeamOrderAndTheHandOverComesTwoAndAHalfSecondsAfterTheLast) {
    // Each seed draws other waits; the bounds hold for every draw.
    for (std::uint32_t seed : {1u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MatchmakingWorld world(4, seed);
        world.screen->Show();

        // One text of the connection line, with the frame it first appeared in and the bar at that
        // moment.
        struct Line {
            int frame;
            std::string text;
            float bar;
        };
        std::vector<Line> lines;
        std::map<int, int> riseFrame;  // team -> frame its rise was let go
        std::vector<std::pair<int, std::string>> progress{{0, world.Progress()}};
        int emptiedFrame = -1;
        int coverFrame = -1;
        // The longest run is 9 * 1.5 + 2.5 = 16 s, so 20 s is ample. If the hand-over never came,
        // the loop would still end, with coverFrame at -1.
        for (int frame = 1; frame < 60 * 20 && coverFrame < 0; ++frame) {
            world.Step();
            const std::string inform = world.Inform();
            // Notes a text only when it differs from the last one noted, so a line that stays for
            // many frames counts once.
            if (!inform.empty() && (lines.empty() || lines.back().text != inform)) {
                lines.push_back({frame, inform, world.Bar()});
            }
            // The line is also empty before the first bot, so emptiness counts only after some
            // text has been seen.
            if (inform.empty() && !lines.empty() && emptiedFrame < 0) emptiedFrame = frame;
            for (int team = 1; team <= 10; ++team) {
                // Keeps the first frame for each bot. Team 4 is left out because the player's
                // model is never held.
                if (team != 4 && !riseFrame.count(team) && world.RiseSpeed(team) == 1.f) riseFrame[team] = frame;
            }
            if (world.Progress() != progress.back().second) progress.push_back({frame, world.Progress()});
            if (world.CoverStarted()) coverFrame = frame;
        }

        // Nine lines, one per bot, in team order, skipping the player's team.
        const std::vector<int> botTeams{1, 2, 3, 5, 6, 7, 8, 9, 10};
        ASSERT_EQ(lines.size(), botTeams.size());
        int previous = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const int team = botTeams[k];
            // The player counts as connected from the start, so the first bot (k = 0) reads 2/10
            // and the ninth (k = 8) reads 10/10.
            EXPECT_EQ(lines[k].text, BotName(world, team) + " is connected. (" + std::to_string(k + 2) + "/10)");
            EXPECT_EQ(riseFrame[team], lines[k].frame) << "the model rises with its line";
            // The bar follows the slot and not the number of bots: team 5 is the fourth line, yet
            // the bar stands at 0.5.
            EXPECT_NEAR(lines[k].bar, 0.1f * static_cast<float>(team), 1e-4f)
                << "a tenth per slot, the player's included";
            // Up to 1.5 s per bot, plus the one frame of the player's slot before team 5.
            EXPECT_LE((lines[k].frame - previous) * Frame, 1.5f + 2.5f * Frame);
            previous = lines[k].frame;
        }
        const int last = lines.back().frame;
        EXPECT_NEAR((emptiedFrame - last) * Frame, 2.f, 1.5f * Frame) << "the line clears with the bar full";
        // Half a second after the line has cleared, 2.5 s after the last bot.
        EXPECT_NEAR((coverFrame - last) * Frame, 2.5f, 1.5f * Frame);
        // Nine waits of at most 1.5 s and the closing 2.5 s make 16 s, with four frames for
        // rounding.
        EXPECT_LE(coverFrame * Frame, 9 * 1.5f + 2.5f + 4 * Frame);
        EXPECT_FLOAT_EQ(world.Bar(), 1.f);

        // The status text follows its cycle, a step each 0.2 s, and turns to initialising only
        // at the end of a cycle of dots after the last bot: up to 0.8 s late.
        const std::map<std::string, std::set<std::string>> next{
            {"PLAYER IS MATCHING", {"PLAYER IS MATCHING."}},
            {"PLAYER IS MATCHING.", {"PLAYER IS MATCHING.."}},
            {"PLAYER IS MATCHING..", {"PLAYER IS MATCHING..."}},
            {"PLAYER IS MATCHING...", {"PLAYER IS MATCHING", "THE GAME IS INITIALIZING"}},
            {"THE GAME IS INITIALIZING", {"THE GAME IS INITIALIZING."}},
            {"THE GAME IS INITIALIZING.", {"THE GAME IS INITIALIZING.."}},
            {"THE GAME IS INITIALIZING..", {"THE GAME IS INITIALIZING..."}},
            {"THE GAME IS INITIALIZING...", {"THE GAME IS INITIALIZING"}},
        };
        EXPECT_EQ(progress.front().second, "PLAYER IS MATCHING");
        int initializingFrame = -1;
        for (std::size_t i = 1; i < progress.size(); ++i) {
            const auto& [frame, text] = progress[i];
            // Stops the test on a text outside the cycle, because the lookup below would throw for
            // it.
            ASSERT_TRUE(next.count(progress[i - 1].second)) << progress[i - 1].second;
            EXPECT_TRUE(next.at(progress[i - 1].second).count(text)) << progress[i - 1].second << " -> " << text;
            EXPECT_NEAR((frame - progress[i - 1].first) * Frame, 0.2f, 1.5f * Frame);
            // The text without dots comes round again in each cycle, so only its first frame is
            // kept.
            if (initializingFrame < 0 && text == "THE GAME IS INITIALIZING") initializingFrame = frame;
        }
        ASSERT_GT(initializingFrame, 0);
        EXPECT_GT(initializingFrame, last);
        // A cycle has four steps of 0.2 s. If the last bot connects just after one has begun,
        // nearly the whole 0.8 s passes before the text may change.
        EXPECT_LE((initializingFrame - last) * Frame, 0.8f + 1.5f * Frame);
    }
}

TEST(LoadingSceneController, ABotWithoutCreatureRecordKeepsThePlaceholderButIsStillDressed) {
    constexpr int MissingBoss = 987654;
    MatchmakingWorld world(1);
    // The test makes sense only while the table really lacks this id.
    ASSERT_EQ(CreatureMasterData::GetCreature(MissingBoss), nullptr);
    world.shell().SetFakePlayers();
    // Team 5's bot leads a boss the table does not know.
    auto& bots = const_cast<std::vector<std::unique_ptr<FakePlayer>>&>(world.shell().listFakePlayers());
    // Index 4 is team 5. The bot keeps its name record, and only its boss is exchanged.
    bots[4] = std::make_unique<FakePlayer>(bots[4]->data(), MissingBoss);
    // Switches the screen on without Show, which would draw new bots and lose the one just put in.
    world.screen->_objRoot->SetActive(true);
    SceneObject* placeholder = world.Model(5);
    ASSERT_NE(placeholder, nullptr);

    // Sets up this one slot alone, so the single error expected below can only come from it.
    world.Slot(5).Setup(5);
    world.Step();
    EXPECT_EQ(world.Model(5), placeholder);
    EXPECT_TRUE(world.Logged(LogLevel::Error,
                             "Can't create the main character! Could not find the creature data of the id: 987654"));
    EXPECT_EQ(world.CountLogged(LogLevel::Error), 1);
    ASSERT_NE(world.Slot(5).animator(), nullptr);
    EXPECT_EQ(world.Slot(5).animator()->asset(), LobbyAnimations::Matchmaking());
    EXPECT_EQ(world.State(5), "Rise");
    EXPECT_FLOAT_EQ(world.RiseSpeed(5), 0.f);
    EXPECT_NEAR(glm::distance(world.Blood(5), glm::vec3(GlobalManager::GetTeamColor(5, false))), 0.f, 1e-5f);
    // The placeholder has to react to its release just as a proper model does.
    world.Slot(5).Rise();
    EXPECT_FLOAT_EQ(world.RiseSpeed(5), 1.f);
}

TEST(LoadingSceneController, BackFreezesTheCountUnderTheDialogAndCancelResumesIt) {
    // With the player on team 10, all nine bots come before the player's slot.
    MatchmakingWorld world(10);
    world.shell().LoadingBeforeGame();
    world.StepSeconds(1.0);
    world.PressBack();
    QuitGameWindow& dialog = *world.screen->_quitGameWindow;
    // A time scale of 0 stops the count, while the world can still be stepped and the dialog can
    // still fade in.
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(dialog.displayMode(), QuitGameWindow::Mode::Loading);
    EXPECT_EQ(dialog._lblContent->text(), "Do you want to\nreturn to the lobby?");

    const std::string inform = world.Inform();
    const std::string progress = world.Progress();
    const float bar = world.Bar();
    world.StepSeconds(20.0);  // longer than the whole sequence
    EXPECT_EQ(world.Inform(), inform);
    EXPECT_EQ(world.Progress(), progress);
    EXPECT_FLOAT_EQ(world.Bar(), bar);
    EXPECT_FALSE(world.CoverStarted());

    ASSERT_TRUE(dialog.isShowing());
    dialog.BtnClose();
    world.StepSeconds(0.4);
    EXPECT_EQ(Time::timeScale(), 1.f);
    bool allConnected = false;
    // Room for the longest count, 9 * 1.5 = 13.5 s; the loop ends as soon as the last bot is in.
    for (int frame = 0; frame < 60 * 16 && !allConnected; ++frame) {
        world.Step();
        // Looks at the end of the line only, since the name in front depends on the draw.
        allConnected = world.Inform().ends_with("(10/10)");
    }
    EXPECT_TRUE(allConnected) << "the count carries on where it stood";
}

TEST(LoadingSceneController, BackGoesToTheQuitDialogOnceItIsUp) {
    MatchmakingWorld world(5);
    world.shell().LoadingBeforeGame();
    world.StepSeconds(0.5);
    world.PressBack();
    QuitGameWindow& dialog = *world.screen->_quitGameWindow;
    FadingGroup& root = *dialog._cvgRoot;
    world.StepSeconds(0.2);
    // Remembers how far the fade has come. The two checks below make sure that the dialog is
    // caught halfway, neither unseen nor finished.
    const float fading = root.alpha();
    ASSERT_GT(fading, 0.f);
    ASSERT_FALSE(dialog.isShowing());

    // A window fading in ignores Back; the screen under it must not restart its fade either.
    world.PressBack();
    // PressBack lets two frames pass, so a fade left alone has moved on, while one started afresh
    // would have dropped below the remembered value.
    EXPECT_GT(root.alpha(), fading) << "Back during the fade-in left the fade running";
    world.StepSeconds(0.5);
    ASSERT_TRUE(dialog.isShowing());

    // Shown, the dialog is the topmost layer: Back closes it and nothing reopens it.
    world.PressBack();
    world.StepSeconds(0.6);
    EXPECT_FALSE(root.sceneObject().activeSelf()) << "the dialog closed for good";
    EXPECT_EQ(Time::timeScale(), 1.f) << "and its close let the count run again";
    EXPECT_TRUE(world.screen->_objRoot->activeSelf()) << "cancel stays on the screen";
}

TEST(LoadingSceneController, OkOnTheDialogReturnsToTheLobbyAndTheMatchIsNeverPrepared) {
    MatchmakingWorld world(3);
    world.shell().LoadingBeforeGame();
    world.StepSeconds(0.8);
    world.PressBack();
    world.StepSeconds(0.6);  // the dialog fades in on real time
    world.screen->_quitGameWindow->BtnOkClick();
    world.StepSeconds(1.5);
    EXPECT_EQ(Time::timeScale(), 1.f) << "the dialog's close gives the time back";
    EXPECT_FALSE(world.screen->_objRoot->activeSelf());
    EXPECT_TRUE(TitleSceneController::instance()->_objRoot->activeSelf());
    // Longer than the 16 s the whole sequence can take, so a hand-over that was still waiting
    // would have come by now.
    world.StepSeconds(18.0);
    GameController* game = GameController::instance();
    EXPECT_FALSE(game->inPreparePhase());
    EXPECT_FALSE(game->layout()._objRoot->activeSelf());
    EXPECT_TRUE(TitleSceneController::instance()->_objRoot->activeSelf());
}

TEST(LoadingSceneController, ReopeningDrawsNewBotsAndRebuildsTheirModels) {
    MatchmakingWorld world(2);
    world.screen->Show();
    world.Step();
    std::vector<const FakePlayerData*> first;
    // References and not plain pointers, because they turn empty when their object is destroyed,
    // and that is what the check below asks.
    std::vector<Ref<SceneObject>> models;
    for (const auto& bot : world.shell().listFakePlayers()) first.push_back(bot->data());
    for (int team = 1; team <= 10; ++team) models.emplace_back(world.Model(team));

    world.screen->Hide();
    EXPECT_FALSE(world.screen->_objRoot->activeSelf());
    // Opened again without a frame in between, so the old models are still waiting to be destroyed
    // when the new ones are made; the step after it clears them away.
    world.screen->Show();
    world.Step();
    std::vector<const FakePlayerData*> second;
    for (const auto& bot : world.shell().listFakePlayers()) second.push_back(bot->data());
    ASSERT_EQ(second.size(), 10u);
    // Compares the two draws in order. The world's seed is fixed, so the outcome does not change
    // from run to run.
    EXPECT_NE(first, second);
    for (int team = 1; team <= 10; ++team) {
        EXPECT_FALSE(models[static_cast<std::size_t>(team - 1)]) << "team " << team << ": the old model is gone";
        EXPECT_NE(world.Model(team), nullptr);
        if (team != 2) {
            EXPECT_FLOAT_EQ(world.RiseSpeed(team), 0.f) << "held again";
        }
    }
    EXPECT_EQ(world.Inform(), "");
}

TEST(LoadingPlayerController, SoundEventsPlayAZombieAttackOnTheModelsVoice) {
    MatchmakingWorld world(1);
    // Two short clips of silence stand in for the bank, whatever the resources hold.
    auto& bank = Linker::instance()->_zombieAttacks;
    // The bank is changed in place through the reference, so a copy is kept and put back at the
    // end for the tests that follow.
    const auto saved = bank;
    // 22050 samples at 22050 a second make one second of sound, enough for the voice to be still
    // playing when it is asked.
    bank = {std::make_shared<AudioClip>("AttackA", 22050, 1, std::vector<std::int16_t>(22050)),
            std::make_shared<AudioClip>("AttackB", 22050, 1, std::vector<std::int16_t>(22050))};
    world.screen->Show();
    world.Step();
    for (const char* receiver : {"PlayStrongRoarSound", "PlayAttackSound"}) {
        SCOPED_TRACE(receiver);
        AudioSource* voice = world.Slot(3).audioSourceCurrentChar();
        ASSERT_NE(voice, nullptr);
        // Silences the voice first, so that the sound of the previous receiver cannot pass for
        // this one's.
        voice->Stop();
        // Exactly one component may answer to the name.
        EXPECT_EQ(world.Slot(3).sceneObject().SendMessage(receiver), 1);
        EXPECT_TRUE(voice->isPlaying());
        ASSERT_NE(voice->clip(), nullptr);
        // Either clip will do, as the test does not fix which one is picked.
        EXPECT_NE(std::find(bank.begin(), bank.end(), voice->clip()), bank.end()) << "from the zombie attack bank";
    }
    bank = saved;
}

}  // namespace
}  // namespace horde
