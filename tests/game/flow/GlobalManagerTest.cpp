/*
 * Steps whole scenes frame by frame to check how the shell moves between the title, matchmaking,
 * summon and match sections, and how it tells the player about trouble with save data. A change is
 * started by a call on the shell and then needs stepped time, since the sections switch while a
 * black cover hides them. The sections live side by side in one scene and are shown or hidden by
 * the active flag of their root objects. The save tests put their own Preferences in place before
 * they make the world, because the shell reads the records as it starts.
 */
#include "game/flow/GlobalManager.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DataManager.h"
#include "game/flow/LoadingSceneController.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/GameController.h"
#include "support/FaultyDisk.h"
#include "support/SaveRecordsSwap.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

using test::ShellWorld;

// Looks at the object's own flag and not at its parents; a reference that is empty or whose object
// is gone counts as hidden.
bool Shown(const Ref<SceneObject>& root) { return root && root->activeSelf(); }

TEST(GlobalManager, LoadingCoverStaysOpaqueUntilTheMainSceneThenFadesInAQuarterSecond) {
    test::TestWorld world;
    // Starts from scene 0 by hand, since the frames before the main scene are the ones under test.
    GameContent::SetCacheFolder(HORDE_TEST_CACHE);
    GameContent::Register(world.engine);
    world.engine.LoadScene(0);
    world.Step();
    FadingGroup* loading = GlobalManager::instance()->_cvgLoading.get();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(world.engine.activeSceneIndex(), 0);
    EXPECT_FLOAT_EQ(loading->alpha(), 1.f);
    EXPECT_TRUE(loading->sceneObject().activeSelf());

    world.Step();  // the main scene loads and the fade starts
    EXPECT_EQ(world.engine.activeSceneIndex(), 1);
    // 0.2 s of the 0.25 s fade, so the cover must still be partly visible.
    world.StepSeconds(0.2);
    EXPECT_GT(loading->alpha(), 0.f);
    EXPECT_TRUE(loading->sceneObject().activeSelf());
    // The last 0.05 s plus one frame to spare. At the end the object is switched off, not merely
    // transparent.
    world.StepSeconds(0.05 + ShellWorld::FrameTime);
    EXPECT_FALSE(loading->sceneObject().activeSelf());
    EXPECT_NE(GlobalManager::instance(), nullptr) << "the shell survives the scene change";
}

TEST(GlobalManager, HalvesTheResolutionAndSignsIn) {
    ShellWorld world;
    EXPECT_EQ(world.engine.screen().renderWidth, 640);
    EXPECT_EQ(world.engine.screen().renderHeight, 360);
    EXPECT_TRUE(world.shell().isConnectedSocial());
}

TEST(GlobalManager, PlayCoversTheLobbyThenSwitchesAtFullBlackAndSwallowsTaps) {
    ShellWorld world;
    auto* title = TitleSceneController::instance();
    auto* matchmaking = LoadingSceneController::instance();
    FadingGroup* cover = world.shell()._cvgBlackCover.get();

    // A button on the lobby to tap at while the cover is up.
    SceneObject& probe = world.engine.CreateObject("Probe", &title->_objRoot->transform());
    // Stretched over the lobby's root, so that the tap below lands on it.
    probe.AddComponent<RectTransform>().Stretch();
    probe.AddComponent<Image>();
    int taps = 0;
    probe.AddComponent<Button>().AddListener([&] { ++taps; });
    world.engine.Service<UISystem>();

    world.shell().LoadingBeforeGame();
    // Pressed in the first frame of the fade and released in the next, a full tap while the cover
    // is still on its way to black.
    world.engine.input().QueuePointer({640.f, 360.f}, true);
    world.Step();
    world.engine.input().QueuePointer({640.f, 360.f}, false);
    // One frame from the press and seven here make eight, or 0.133 s, one frame short of the
    // switch.
    world.Step(7);
    EXPECT_TRUE(Shown(title->_objRoot)) << "still covering at 8 frames";
    world.Step();  // 9 frames: 0.15 s
    EXPECT_FALSE(Shown(title->_objRoot));
    EXPECT_TRUE(Shown(matchmaking->_objRoot));
    EXPECT_FLOAT_EQ(cover->alpha(), 1.f);
    EXPECT_TRUE(cover->sceneObject().activeSelf());
    // Time for the cover to fade out again. It must end switched off and let taps through, or the
    // screen below could not be used.
    world.StepSeconds(0.3);
    EXPECT_FALSE(cover->sceneObject().activeSelf());
    EXPECT_FALSE(cover->blocksRaycasts);
    EXPECT_EQ(taps, 0) << "taps under the cover reach nothing";
}

// A save can name a boss that an update took out of the creature table. Played as it was, the
// match had no boss of the player's and never ended; Play now takes the first owned boss the
// table still holds, or the summon road when there is none, and says so.
TEST(GlobalManager, PlayWithASavedBossTheTableNoLongerHoldsTakesAnOwnedOneOrTheSummonRoad) {
    // The owned list is searched in its own order: of 2099, 2098, 2003 and 2002 the first two are
    // not in the table, so 2003 wins. With nothing usable the coins decide: 100 open the summon
    // screen, while 20 or 40 are too few and give the table's first boss, 2001.
    struct Case {
        const char* why;
        int selected;
        std::vector<int> owned;
        int coins;
        int expected;  // 0: no boss to lead
    } cases[] = {
        {"the first owned boss that still exists", 2099, {2099, 2098, 2003, 2002}, 0, 2003},
        {"an id that names a human, not a boss", 1, {2002}, 500, 2002},
        {"nothing owned exists: a summon", 2099, {2099, 2098}, 100, 0},
        {"nothing owned exists and no coins to summon: the table's first boss, not a dead end", 2099, {2099}, 20, 2001},
        {"none selected though bosses are owned", 0, {2098, 2004}, 0, 2004},
        {"none selected, none owned and too few coins to summon: the table's first boss", 0, {}, 40, 2001},
        {"a human selected, nothing owned, no coins: the first boss", 3, {}, 0, 2001},
    };
    for (const Case& c : cases) {
        ShellWorld world;
        // Changed after the world has started, so that Play has to deal with the records; the
        // start has a repair of its own, tested further down.
        DataManager::Common& common = DataManager::commonData();
        common.selectedBossId = c.selected;
        common.obtainedZombies = c.owned;
        common.coin = c.coins;
        // Drops what the start may have logged, so the one warning counted below is Play's.
        world.log.clear();
        world.shell().LoadingBeforeGame();
        world.StepSeconds(0.5);
        EXPECT_EQ(common.selectedBossId, c.expected) << c.why;
        EXPECT_EQ(world.CountLogged(LogLevel::Warning), 1) << c.why;
        // The count above does not stop the test when it fails, so an empty log must not be read
        // here.
        const std::string said = world.log.empty() ? std::string() : world.log.front().message;
        // A selected id of 0 means none, and then there is no id for the message to name.
        if (c.selected > 0) {
            EXPECT_NE(said.find(std::to_string(c.selected)), std::string::npos) << c.why << ": " << said;
        }
        // A human's id is in the table; the message must not say it is missing from it.
        if (c.selected == 1 || c.selected == 3) {
            EXPECT_NE(said.find("is not a boss"), std::string::npos) << said;
        }
        // Exactly one of the two screens may open: matchmaking when there is a boss to lead, the
        // summon screen when there is none.
        EXPECT_EQ(Shown(LoadingSceneController::instance()->_objRoot), c.expected != 0) << c.why;
        EXPECT_EQ(Shown(GotchaScene::instance()->_objRoot), c.expected == 0) << c.why;
        // The summon case ends here, as it has no boss to take into a match.
        if (c.expected == 0) continue;

        world.shell().PlayTheGame();
        world.StepSeconds(1.0);
        // The choice has to reach the match as well: the boss on the field must carry the expected
        // record and have health from it.
        const MainCharacterController* boss = GameController::instance()->mainChar();
        ASSERT_NE(boss, nullptr) << c.why;
        ASSERT_NE(boss->data(), nullptr) << c.why << ": the player's boss has its record";
        EXPECT_EQ(boss->data()->id, c.expected) << c.why;
        EXPECT_GT(boss->hpMax(), 0.f) << c.why;
    }
}

// A save with no boss and fewer coins than a summon costs (a summon paid but never granted, an
// edited file) once left the lobby without Play for good, since only a match pays coins.
TEST(GlobalManager, AStartWithNoBossAndTooFewCoinsToSummonGetsTheFirstBoss) {
    // Here the save is poor before the world starts, because the start itself has to hand out the
    // boss.
    ShellWorld world(1, ShellWorld::Save::NoBossNoCoins);
    world.StepSeconds(1.5);
    // Compared with the front of the table and not with a fixed id, so the shipped table is free
    // to change its first boss.
    EXPECT_EQ(DataManager::commonData().selectedBossId, CreatureMasterData::GetZombieBosses().front()->id);
    EXPECT_TRUE(Shown(TitleSceneController::instance()->_objRoot));
    EXPECT_TRUE(Shown(TitleSceneController::instance()->_objBtnPlay));
}

TEST(GlobalManager, ReturnDuringAPlayFadeCancelsThePreparation) {
    ShellWorld world;
    world.shell().LoadingBeforeGame();
    world.StepSeconds(0.5);
    world.shell().PlayTheGame();
    // After 0.1 s the fade is still running and the match has not been prepared, so the return has
    // something to cancel.
    world.StepSeconds(0.1);
    world.shell().ReturnToMainScene();
    // Long enough for a preparation that was still pending to show itself.
    world.StepSeconds(1.0);
    EXPECT_FALSE(GameController::instance()->inPreparePhase()) << "the match was never prepared";
    EXPECT_FALSE(Shown(GameController::instance()->layout()._objRoot));
    EXPECT_TRUE(Shown(TitleSceneController::instance()->_objRoot));
    EXPECT_FALSE(Shown(LoadingSceneController::instance()->_objRoot));
    EXPECT_FALSE(world.shell()._cvgBlackCover->sceneObject().activeSelf());
}

TEST(GlobalManager, ReturnFromTheSummonScreenHidesEverySectionAndDestroysNone) {
    ShellWorld world;
    world.shell().Gotcha();
    world.StepSeconds(0.5);
    EXPECT_TRUE(Shown(GotchaScene::instance()->_objRoot));
    // Counted while the summon screen is up; the same number after the return shows that sections
    // were hidden and not destroyed.
    const std::size_t roots = world.engine.sceneRoots().size();
    world.shell().ReturnToMainScene();
    world.StepSeconds(0.3);
    EXPECT_TRUE(Shown(TitleSceneController::instance()->_objRoot)) << "switched at 0.3 s";
    world.StepSeconds(0.35);
    EXPECT_FALSE(Shown(GotchaScene::instance()->_objRoot));
    EXPECT_FALSE(Shown(LoadingSceneController::instance()->_objRoot));
    EXPECT_FALSE(Shown(GameController::instance()->layout()._objRoot));
    EXPECT_EQ(world.engine.sceneRoots().size(), roots);
}

TEST(GlobalManager, DrawsTenBotsOneForEveryTeamEvenThePlayers) {
    ShellWorld world;
    // Team 3 gets a bot although the player is on it. The list therefore has no gap, and the bot
    // of a team is found at index team - 1.
    DataManager::commonData().selectedTeamId = 3;
    world.shell().SetFakePlayers();
    const auto& bots = world.shell().listFakePlayers();
    ASSERT_EQ(bots.size(), 10u);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        ASSERT_NE(bots[i]->data(), nullptr);
        // Compares each bot with all before it, 45 pairs for ten bots.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(bots[i]->data(), bots[j]->data()) << "names are distinct";
        EXPECT_NE(bots[i]->bossId(), 0) << "every bot leads a boss";
    }
}

// A restore from the last good copy used to roll back a save without a word.
TEST(GlobalManager, TellsThePlayerOnceOnScreenThatDamagedSaveDataWasRestored) {
    Preferences store;
    // In place before the world is made, since the shell has to find the notice when it starts.
    const test::SaveRecordsSwap records(&store);
    DataManager::commonData().coin = 300;
    DataManager::SaveData(DataManager::Key::Common, true);
    // The second save makes sure that a good copy with the 300 coins exists when the main record
    // is damaged below.
    DataManager::SaveData(DataManager::Key::Common, true);
    // This text decrypts without trouble, but a Common record without its fields counts as damage,
    // so the load falls back to the copy.
    store.SetString("Common", DataManager::Encrypt("{}", DataManager::SECRET_KEY()));
    DataManager::GetAllData();
    {
        ShellWorld world;
        FadingGroup* notice = world.shell()._cvgNotice.get();
        TextLabel* label = world.shell()._lblNotice.get();
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(notice->sceneObject().activeInHierarchy());
        EXPECT_FLOAT_EQ(notice->alpha(), 1.f);
        EXPECT_EQ(label->text(), "Damaged save data was restored from an earlier copy.");
        EXPECT_FALSE(notice->blocksRaycasts) << "the lobby stays usable under the banner";
        // The full showing time, the fade, and 0.1 s to spare for frame edges.
        world.StepSeconds(GlobalManager::NoticeShownSeconds + GlobalManager::NoticeFadeSeconds + 0.1);
        EXPECT_FALSE(notice->sceneObject().activeSelf()) << "it fades away by itself";
        // Taking the notices empties them. The shell has already done so, and a second shell would
        // find nothing to tell.
        EXPECT_TRUE(DataManager::TakeNotices().empty()) << "told once";
    }
}

// A save that failed mid-run was never retried before exit and the player never learnt of it.
TEST(GlobalManager, ASaveThatFailsMidRunIsToldOverTheScreenUntilAWriteGetsThrough) {
    // The process id keeps test runs at the same time out of each other's folder; whatever an
    // earlier process with that id left is removed first.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("horde-full-disk-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The store comes first, as the records and the world use it. The block closes it at its
        // end, so that the check below reads what has reached the disk.
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        const test::SaveRecordsSwap records(&store);
        ShellWorld world;
        test::FaultyDisk disk;
        FadingGroup* notice = world.shell()._cvgNotice.get();
        TextLabel* label = world.shell()._lblNotice.get();
        EXPECT_FALSE(notice->sceneObject().activeSelf());

        // From the next write point on, everything fails as if the disk were full, until Heal is
        // called.
        disk.FailFrom(disk.points() + 1, SQLITE_FULL);
        DataManager::commonData().AddCoin(7, true);
        world.StepSeconds(0.1);
        EXPECT_TRUE(notice->sceneObject().activeInHierarchy());
        EXPECT_EQ(label->text(), "Progress could not be saved: the disk is full. It will be saved when there is room.");
        EXPECT_TRUE(store.hasPendingChanges()) << "the coins wait for the next save";
        // An ordinary notice would be gone by now with a second to spare. This one has to stay
        // because the coins are still unsaved.
        world.StepSeconds(GlobalManager::NoticeShownSeconds + GlobalManager::NoticeFadeSeconds + 1.0);
        EXPECT_TRUE(notice->sceneObject().activeInHierarchy()) << "it stays while saving fails";

        // Room again: the next save, of anything, writes the coins too and takes the banner down.
        disk.Heal();
        DataManager::SaveData(DataManager::Key::Setting, true);
        world.StepSeconds(0.1);
        EXPECT_FALSE(notice->sceneObject().activeSelf());
        EXPECT_FALSE(store.hasPendingChanges());
    }
    Preferences reopened;
    ASSERT_TRUE(reopened.Open(folder / "preferences.db"));
    const test::SaveRecordsSwap records(&reopened);
    // The 100 coins from before plus the 7 added while the disk was full, read through a fresh
    // Preferences.
    EXPECT_EQ(DataManager::commonData().coin, 107);
    std::filesystem::remove_all(folder);
}

TEST(GlobalManager, ShowsNoBannerWhenTheSaveDataLoadedCleanly) {
    // A banner left active by default would go unnoticed in the test of the restored save, but
    // fails here.
    ShellWorld world;
    EXPECT_FALSE(world.shell()._cvgNotice->sceneObject().activeSelf());
}

}  // namespace
}  // namespace horde
