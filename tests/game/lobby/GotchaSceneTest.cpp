/*
 * Plays the summon screen inside the full game: paying, drawing, revealing, rerolling for a video,
 * selecting and leaving. Some tests let the screen's animator fire the draw and reveal events;
 * others switch it off, peek at the random source, arrange ownership around the coming pick and
 * call the events themselves. Coins, owned bosses and the selection live in the shared save data,
 * which both the screen and the tests read and write. The quit dialog stops game time, so tests
 * tell real-time fades from waits that stand still.
 */
#include "game/lobby/GotchaScene.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Constant.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/lobby/CharacterInfoGroupController.h"
#include "game/lobby/GotchaPlayerController.h"
#include "game/lobby/SummonBuildUp.h"
#include "game/lobby/TitleSceneController.h"
#include "game/services/AdManager.h"
#include "game/ui/QuitGameWindow.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

/// The real game on its summon screen. Draws either come from the summon sequence itself, or,
/// where a test must know the boss in advance, from the sequence's events called by hand
/// (`HoldSequence`), right after peeking at the random source.
class SummonWorld : public test::ShellWorld {
public:
    enum class Videos { Ready, Never };

    explicit SummonWorld(Videos videos = Videos::Ready) {
        // Set before the first video has loaded, so that none ever does.
        if (videos == Videos::Never) engine.Service<AdService>().SetMode(AdMode::Never);
        // Gives the first video time to load, so a reroll can be offered from the start when
        // videos are allowed.
        StepSeconds(AdService::ReadyDelay + 0.1);
    }

    GotchaScene& screen() { return *GotchaScene::instance(); }
    DataManager::Common& common() { return DataManager::commonData(); }
    std::vector<int> bossIds() const {
        std::vector<int> ids;
        for (const CreatureData* boss : CreatureMasterData::GetZombieBosses()) ids.push_back(boss->id);
        return ids;
    }
    // Selects the first boss listed, or 0 for none, and by default leaves coins for exactly one
    // draw. This changes the data in memory without saving it.
    void Own(std::vector<int> ids, int coins = Constant::GotchaCost) {
        common().obtainedZombies = std::move(ids);
        common().selectedBossId = common().obtainedZombies.empty() ? 0 : common().obtainedZombies.front();
        common().coin = coins;
    }

    /// Through the shell, as the lobby's summon button does; returns once the screen is shown.
    void Enter() {
        // The sequence starts along with the screen, so 0.2 s of it has already run when this
        // returns, still ahead of the draw.
        shell().Gotcha();
        StepSeconds(0.2);
        ASSERT_TRUE(Shown(screen()._objRoot));
    }
    // With the animator off, its draw and reveal events no longer arrive and the test decides when
    // they happen.
    void HoldSequence() { screen()._objRoot->GetComponent<Animator>()->SetEnabled(false); }
    /// The boss the next draw among all bosses will pick.
    int NextPick() {
        // Works on a copy, so the game's own source does not advance. The answer holds until
        // something else takes a random number, so call it right before the draw.
        RandomSource peek = engine.random();
        const std::vector<int> ids = bossIds();
        // The upper bound is exclusive: with five bosses the index runs from 0 to 4.
        return ids[static_cast<std::size_t>(peek.Range(0, static_cast<int>(ids.size())))];
    }
    /// The held sequence's two events, with the waits between them that the sequence has.
    void DrawAndReveal() {
        // The first event pays and draws, the second reveals. The final wait lets the interface
        // fade in, so the buttons can be checked and clicked afterwards.
        screen().OnAnimationStart();
        StepSeconds(1.4);
        screen().OnSummonAnimationCompleted();
        StepSeconds(0.6);
    }

    template <typename T>
    static bool Shown(const Ref<T>& c) {
        // A scene object answers for itself, while a component is asked for the object it sits on.
        if constexpr (std::is_same_v<T, SceneObject>) {
            return c && c->activeInHierarchy();
        } else {
            return c && c->sceneObject().activeInHierarchy();
        }
    }
    // Goes through the button component, so its own rules on whether a click counts apply. An
    // unset reference gives false.
    static bool Click(const Ref<FadingGroup>& button) {
        return button && button->sceneObject().GetComponent<Button>()->Click();
    }
    // Unlike a bare key-down, this also steps the release, so a second press registers as a new
    // one.
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
    }
    int SavedSelection() const {
        auto saved = DataManager::GetData<DataManager::Common>(DataManager::KeyName(DataManager::Key::Common));
        // -1 stands for no save at all and differs from 0, which means that no boss is selected.
        return saved ? saved->selectedBossId : -1;
    }
};

// Runs the sequence untouched from start to finish. With no boss owned the pick must be new, so
// the outcome is known although the boss is random.
TEST(GotchaScene, NewPlayersStartingCoinsBuyANewBossThatIsRevealedCollectedAndSelected) {
    SummonWorld world;
    world.Own({}, 100);
    world.Enter();
    world.StepSeconds(3.5);  // the whole summon sequence, then the interface's fade

    GotchaScene& screen = world.screen();
    const int boss = screen.gachaResult();
    ASSERT_NE(boss, 0) << "the sequence's draw event reached the screen";
    EXPECT_EQ(screen.gachaCount(), 1);
    // One draw costs 100, so the starting coins are used up exactly.
    EXPECT_EQ(world.common().coin, 0);
    EXPECT_TRUE(world.common().IsObtained(boss));
    // Nothing was selected before, so the draw itself fills the selection without the select
    // button.
    EXPECT_EQ(world.common().selectedBossId, boss);
    EXPECT_EQ(world.SavedSelection(), boss) << "the collecting save keeps the selection too";
    EXPECT_TRUE(SummonWorld::Shown(screen._objNew));
    EXPECT_FALSE(SummonWorld::Shown(screen._cvgObtained));
    EXPECT_TRUE(SummonWorld::Shown(screen._cvgBtnSelect));
    EXPECT_TRUE(SummonWorld::Shown(screen._cvgBtnBack));
    EXPECT_FALSE(SummonWorld::Shown(screen._cvgBtnOnce));
    ASSERT_TRUE(SummonWorld::Shown(screen._infoGroup));
    EXPECT_EQ(screen._infoGroup->data(), CreatureMasterData::GetCreature(boss));
    ASSERT_TRUE(SummonWorld::Shown(screen._lblName));
    EXPECT_EQ(screen._lblName->text(), CreatureMasterData::GetCreature(boss)->name) << "the reveal names the boss";
    EXPECT_FLOAT_EQ(screen._cvgUI->alpha(), 1.f);
    EXPECT_TRUE(screen._cvgUI->interactable);
    SceneObject* model = screen._gotchaPlayer->model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().localScale(), glm::vec3(1.f)) << "appeared after the flash";
    EXPECT_TRUE(screen._gotchaPlayer->animator()->GetBool("Roar"));
    // The burst follows the roar by a second, so it is checked after a further 1.1 s.
    world.StepSeconds(1.1);
    EXPECT_TRUE(SummonWorld::Shown(screen._objNewRoarEffects)) << "a new boss's roar bursts a second later";
}

// Owning all bosses makes any pick a duplicate, so no peeking is needed.
TEST(GotchaScene, WithEveryBossOwnedTheDuplicateIsFinalAndAddsNothing) {
    SummonWorld world;
    world.Own(world.bossIds(), 150);
    world.Enter();
    world.StepSeconds(3.5);

    GotchaScene& screen = world.screen();
    ASSERT_NE(screen.gachaResult(), 0);
    // 150 - 100 = 50: a duplicate costs as much as a new boss.
    EXPECT_EQ(world.common().coin, 50);
    EXPECT_EQ(world.common().obtainedZombies.size(), world.bossIds().size());
    EXPECT_FALSE(SummonWorld::Shown(screen._objNew));
    ASSERT_TRUE(SummonWorld::Shown(screen._cvgObtained));
    EXPECT_TRUE(SummonWorld::Shown(screen._cvgBtnSelect));
    EXPECT_FALSE(SummonWorld::Shown(screen._cvgBtnOnce)) << "nothing new to reroll for";
    // Two samples taken 0.35 s apart must differ; a label at rest would keep its alpha.
    const float a = screen._cvgObtained->alpha();
    world.StepSeconds(0.35);
    EXPECT_NE(screen._cvgObtained->alpha(), a) << "the obtained label pulses without end";
    // Well past the second after which a new boss's burst would have appeared.
    world.StepSeconds(1.5);
    EXPECT_FALSE(SummonWorld::Shown(screen._objNewRoarEffects)) << "no burst for a duplicate";
}

// Runs the same forced duplicate twice, with and without a loaded video, so the reroll button is
// the one expected difference.
TEST(GotchaScene, DuplicateWhileNewBossesRemainOffersARerollOnlyWithAVideoReady) {
    for (SummonWorld::Videos videos : {SummonWorld::Videos::Ready, SummonWorld::Videos::Never}) {
        const bool ready = videos == SummonWorld::Videos::Ready;
        SCOPED_TRACE(ready ? "video ready" : "no video");
        SummonWorld world(videos);
        world.Enter();
        world.HoldSequence();
        // Peek first, then own: handing the player the coming pick turns it into a duplicate while
        // other bosses stay missing.
        const int picked = world.NextPick();
        world.Own({picked});

        world.DrawAndReveal();

        GotchaScene& screen = world.screen();
        EXPECT_EQ(screen.gachaResult(), picked);
        EXPECT_EQ(world.common().coin, 0) << "the first draw is paid whatever it gives";
        EXPECT_EQ(world.common().obtainedZombies, std::vector<int>{picked});
        EXPECT_TRUE(SummonWorld::Shown(screen._cvgObtained));
        EXPECT_FALSE(SummonWorld::Shown(screen._cvgBtnSelect)) << "not final: nothing to select";
        EXPECT_EQ(SummonWorld::Shown(screen._cvgBtnOnce), ready);
        EXPECT_TRUE(SummonWorld::Shown(screen._cvgBtnBack));
    }
}

// Draws a forced duplicate, watches the video to its end and checks the screen first in its reset
// state and then after the replayed draw.
TEST(GotchaScene, WatchingTheVideoReplaysTheSummonForTheSecondDrawFreeOfCharge) {
    SummonWorld world;
    world.Enter();
    world.HoldSequence();
    world.Own({world.NextPick()});
    world.DrawAndReveal();
    GotchaScene& screen = world.screen();
    ASSERT_TRUE(world.Click(screen._cvgBtnOnce));
    EXPECT_FALSE(SummonWorld::Shown(screen._cvgBtnOnce));
    AdService& ads = world.engine.Service<AdService>();
    EXPECT_TRUE(ads.playing());

    // Slightly longer than the video, so it finishes and pays its reward.
    world.StepSeconds(AdService::VideoLength + 0.2);

    ASSERT_FALSE(ads.playing());
    EXPECT_TRUE(AdManager::instance()->onReward().empty()) << "the listener removed itself";
    EXPECT_EQ(screen._gotchaPlayer->_trfModelRoot->transform().childCount(), 0u) << "reset: the model is gone";
    EXPECT_FLOAT_EQ(screen._cvgUI->alpha(), 0.f);
    EXPECT_FALSE(SummonWorld::Shown(screen._cvgObtained));
    EXPECT_EQ(screen.gachaCount(), 1) << "the next draw waits for the sequence";

    // Let the sequence run again: rebound by the reset, it starts from its first state.
    screen._objRoot->GetComponent<Animator>()->SetEnabled(true);
    // Far enough into the replay for the draw event, which this time comes from the animator and
    // not from the test.
    world.StepSeconds(1.4);
    EXPECT_EQ(screen.gachaCount(), 2) << "the replayed sequence ran the second draw";
    EXPECT_EQ(world.common().coin, 0) << "no second payment";
    EXPECT_NE(screen._gotchaPlayer->model(), nullptr);
}

// One coin short is the nearest failing amount. The screen still opens, because the price is
// checked at the draw.
TEST(GotchaScene, TooFewCoinsGoStraightBackToTheLobbyWithNothingTaken) {
    SummonWorld world;
    const int owned = world.bossIds().front();
    world.Own({owned}, Constant::GotchaCost - 1);
    world.Enter();
    EXPECT_FALSE(SummonWorld::Shown(TitleSceneController::instance()->_objRoot));

    world.StepSeconds(2.0);  // past the draw, through the shell's return

    EXPECT_EQ(world.common().coin, Constant::GotchaCost - 1);
    EXPECT_EQ(world.common().obtainedZombies, std::vector<int>{owned});
    EXPECT_EQ(world.screen().gachaResult(), 0);
    EXPECT_TRUE(SummonWorld::Shown(TitleSceneController::instance()->_objRoot));
    EXPECT_FALSE(SummonWorld::Shown(world.screen()._objRoot));
}

// Keeps a different boss selected beforehand, so the change can only come from the select button.
TEST(GotchaScene, SelectSavesTheRevealedBossAndReturnsToTheLobby) {
    SummonWorld world;
    world.Enter();
    world.HoldSequence();
    const int picked = world.NextPick();
    const std::vector<int> ids = world.bossIds();
    // Any boss other than the pick will do; the table must hold at least two for one to be found.
    const int other = *std::find_if(ids.begin(), ids.end(), [picked](int id) { return id != picked; });
    world.Own({other});  // selected, and the pick is new
    world.DrawAndReveal();
    ASSERT_EQ(world.common().selectedBossId, other) << "a draw alone leaves a chosen boss alone";

    ASSERT_TRUE(world.Click(world.screen()._cvgBtnSelect));

    EXPECT_EQ(world.common().selectedBossId, picked);
    EXPECT_EQ(world.SavedSelection(), picked);
    // Leaves time for the shell to switch from the summon screen back to the lobby.
    world.StepSeconds(0.7);
    EXPECT_TRUE(SummonWorld::Shown(TitleSceneController::instance()->_objRoot));
    EXPECT_FALSE(SummonWorld::Shown(world.screen()._objRoot));
}

// Opens the dialog while the model is waiting to appear. Game time stops and the dialog fades on
// real time, so one step of the world shows both clocks.
TEST(GotchaScene, TheQuitDialogPausesTheScreensWaitsWhileItsOwnFadesRun) {
    SummonWorld world;
    world.Enter();
    world.HoldSequence();
    world.Own({});
    world.screen().OnAnimationStart();  // the model appears 0.3 s of game time later
    QuitGameWindow& dialog = *world.screen()._quitGameWindow;

    world.PressBack();
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(dialog.displayMode(), QuitGameWindow::Mode::Gotcha);
    // More than three times the appear wait, so the model would be visible if the pause did not
    // hold it back.
    world.StepSeconds(1.0);
    EXPECT_TRUE(dialog.isShowing()) << "its fade ran on real time";
    EXPECT_EQ(world.screen()._gotchaPlayer->model()->transform().localScale(), glm::vec3(0.f))
        << "the appear wait stood still";

    dialog.BtnClose();
    world.StepSeconds(0.4);
    EXPECT_EQ(Time::timeScale(), 1.f) << "closing lets time run again";
    // Game time has resumed, and 0.35 s covers the whole 0.3 s wait even if none of it had passed
    // before.
    world.StepSeconds(0.35);
    EXPECT_EQ(world.screen()._gotchaPlayer->model()->transform().localScale(), glm::vec3(1.f));
}

// Leaving through the dialog must also lift the pause, or the lobby would inherit a stopped clock.
TEST(GotchaScene, QuitDialogsOkLeavesForTheLobbyAndUnpauses) {
    SummonWorld world;
    world.Enter();
    world.PressBack();
    // The dialog's fade-in has to finish before OK is pressed.
    world.StepSeconds(0.6);
    world.screen()._quitGameWindow->BtnOkClick();
    world.StepSeconds(1.0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(SummonWorld::Shown(TitleSceneController::instance()->_objRoot));
    EXPECT_FALSE(SummonWorld::Shown(world.screen()._objRoot));
}

// The reward arrives when the screen is already closed. It must neither start a second draw nor
// leave its listener registered.
TEST(GotchaScene, AVideoFinishedAfterLeavingDoesNotReopenTheScreen) {
    SummonWorld world;
    world.Enter();
    world.HoldSequence();
    world.Own({world.NextPick()});
    world.DrawAndReveal();
    ASSERT_TRUE(world.Click(world.screen()._cvgBtnOnce));
    world.screen().OnBtnBackClick();  // e.g. the quit dialog's OK while the video plays

    world.StepSeconds(AdService::VideoLength + 0.2);

    EXPECT_FALSE(SummonWorld::Shown(world.screen()._objRoot));
    EXPECT_TRUE(SummonWorld::Shown(TitleSceneController::instance()->_objRoot));
    EXPECT_TRUE(AdManager::instance()->onReward().empty());
}

// Follows the build-up frame by frame through the real sequence, from charging to settling to
// rest.
TEST(GotchaScene, ACompleteChargeBuildsUpToTheDrawAndTheFlashReleasesIt) {
    SummonWorld world;
    world.Own({}, 100);
    world.Enter();
    GotchaScene& screen = world.screen();
    SummonBuildUp& buildUp = *screen._buildUp;
    const float restGlow = buildUp._glowRest;
    const float rest = buildUp._fxCharge->ratePerSecond;
    ASSERT_EQ(buildUp.phase(), SummonBuildUp::Phase::Charging) << "the charge starts with the sequence";
    ASSERT_EQ(screen.gachaResult(), 0) << "and before the draw";
    EXPECT_TRUE(SummonWorld::Shown(screen._cvgGuide)) << "\"Summoning...\" shows while it charges";
    EXPECT_TRUE(buildUp._fxCharge->isEmitting());
    EXPECT_EQ(screen._lblName->text(), "") << "no name before the reveal";

    float lastGlow = buildUp._lightGlow->intensity;
    float lastCharge = buildUp.charge();
    while (screen.gachaResult() == 0) {
        world.Step();
        // The frame of the draw already belongs to the flash, so it is left out of the rising
        // checks. The last values kept are those just before it.
        if (screen.gachaResult() != 0) break;
        EXPECT_GE(buildUp._lightGlow->intensity, lastGlow) << "the glow only swells until the draw";
        EXPECT_GE(buildUp.charge(), lastCharge);
        lastGlow = buildUp._lightGlow->intensity;
        lastCharge = buildUp.charge();
    }
    // These compare the frame before the draw with the resting values, as a measure of how far the
    // charge built up.
    EXPECT_GT(lastCharge, 0.9f) << "the draw comes at the top of the charge";
    EXPECT_GT(lastGlow, 2.f * restGlow);
    EXPECT_GT(buildUp._fxCharge->ratePerSecond, 5.f * rest) << "the embers rush at the end";
    EXPECT_EQ(buildUp.phase(), SummonBuildUp::Phase::Settling) << "the draw's flash lets the charge go";
    EXPECT_FALSE(buildUp._fxCharge->isEmitting());
    EXPECT_FALSE(SummonWorld::Shown(screen._cvgGuide));

    // Waits out the build-up's own settling time, so the check follows that setting if it is
    // changed.
    world.StepSeconds(buildUp._settleSeconds + 0.1f);
    EXPECT_EQ(buildUp.phase(), SummonBuildUp::Phase::Rest);
    EXPECT_FLOAT_EQ(buildUp._lightGlow->intensity, restGlow) << "the flare dies down to the stage's own light";
}

// The first Back opens the dialog; the second must close it without the screen beneath opening it
// again.
TEST(GotchaScene, BackWhileTheQuitDialogShowsClosesItForGood) {
    SummonWorld world;
    world.Enter();
    QuitGameWindow& dialog = *world.screen()._quitGameWindow;
    world.PressBack();
    world.StepSeconds(0.6);
    ASSERT_TRUE(dialog.isShowing());

    world.PressBack();
    world.StepSeconds(0.6);
    EXPECT_FALSE(dialog._cvgRoot->sceneObject().activeSelf()) << "the dialog was the topmost layer: it closed";
    EXPECT_EQ(Time::timeScale(), 1.f) << "and its close let time run again";
}

// Tries Back twice during the video, before and after skipping is allowed. Neither press may reach
// the quit dialog or pause the game.
TEST(GotchaScene, BackDuringARerollVideoStaysWithTheVideo) {
    SummonWorld world;
    world.Enter();
    world.HoldSequence();
    world.Own({world.NextPick()});
    world.DrawAndReveal();
    ASSERT_TRUE(world.Click(world.screen()._cvgBtnOnce));
    world.Step();
    AdService& ads = world.engine.Service<AdService>();
    ASSERT_TRUE(ads.playing());
    QuitGameWindow& dialog = *world.screen()._quitGameWindow;

    world.PressBack();
    EXPECT_TRUE(ads.playing()) << "too early to skip: the press is swallowed";
    EXPECT_FALSE(dialog._cvgRoot->sceneObject().activeSelf()) << "the screen under the video never heard it";
    EXPECT_EQ(Time::timeScale(), 1.f);

    // Adds the full skip delay to the frames already played, which puts the next press past the
    // limit.
    world.StepSeconds(AdService::SkippableAfter);
    world.PressBack();
    EXPECT_FALSE(ads.playing()) << "once Skip shows, Back skips";
    EXPECT_FALSE(dialog._cvgRoot->sceneObject().activeSelf());
    EXPECT_EQ(world.screen().gachaCount(), 1) << "a skipped video pays no reroll";
}

}  // namespace
}  // namespace horde
