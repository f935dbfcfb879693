// The whole road a new player takes, through the real screens and a save file on disk: the
// first start's summon, the lobby, matchmaking, a match, the result with its video doubling, back
// to the lobby, and a restart that finds everything kept.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/DamageInfo.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DataManager.h"
#include "game/flow/LoadingSceneController.h"
#include "game/flow/ResultSceneController.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/GameController.h"
#include "support/SaveRecordsSwap.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

bool Active(const Ref<SceneObject>& obj) { return obj && obj->activeInHierarchy(); }

/// A save file of the test's own, put in place of the in-memory store for as long as it lives.
class SaveFile {
public:
    explicit SaveFile(const std::filesystem::path& file) : _records(Opened(_prefs, file)) {}

private:
    static Preferences* Opened(Preferences& prefs, const std::filesystem::path& file) {
        EXPECT_TRUE(prefs.Open(file)) << file;
        return &prefs;
    }

    Preferences _prefs;
    test::SaveRecordsSwap _records;  // after the store it swaps in, so it goes first
};

template <typename Condition>
bool StepUntil(test::ShellWorld& world, double seconds, Condition done) {
    for (double t = 0.0; t < seconds; t += test::TestWorld::FrameTime) {
        if (done()) return true;
        world.Step();
    }
    return done();
}

TEST(NewPlayerRoad, SummonsABossPlaysAMatchIsPaidAndFindsItAllAfterARestart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("horde-road-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "preferences.db";
    int summoned = 0;
    {
        SaveFile save(file);
        DataManager::ResetAllData();
        test::ShellWorld world(3, test::ShellWorld::Save::NewPlayer);

        // The first start goes straight to the summon screen, and the first boss costs the 100
        // starting coins.
        GotchaScene& summon = *GotchaScene::instance();
        ASSERT_TRUE(StepUntil(world, 1.0, [&] { return Active(summon._objRoot); }));
        ASSERT_TRUE(StepUntil(world, 10.0, [&] {
            return summon._cvgBtnSelect && summon._cvgBtnSelect->sceneObject().activeInHierarchy();
        }));
        summoned = summon.gachaResult();
        ASSERT_GT(summoned, 0);
        EXPECT_EQ(DataManager::commonData().coin, 0);
        EXPECT_TRUE(DataManager::commonData().IsObtained(summoned));

        // Select: back in the lobby with that boss and the Play button.
        summon.OnBtnSelectClick();
        TitleSceneController& title = *TitleSceneController::instance();
        ASSERT_TRUE(StepUntil(world, 2.0, [&] { return Active(title._objRoot) && Active(title._objBtnPlay); }));
        EXPECT_EQ(DataManager::commonData().selectedBossId, summoned);
        EXPECT_FALSE(Active(summon._objRoot));

        // Play: the matchmaking screen counts the bots in, then the match starts with the boss.
        title.OnBtnPlayClick();
        ASSERT_TRUE(StepUntil(world, 1.0, [&] { return Active(LoadingSceneController::instance()->_objRoot); }));
        EXPECT_FALSE(Active(title._objRoot));
        GameController& game = *GameController::instance();
        ASSERT_TRUE(StepUntil(world, 20.0, [&] { return game.mainChar() && game.mainChar()->data(); }));
        EXPECT_EQ(game.mainChar()->data()->id, summoned);
        world.StepSeconds(5.0);  // the countdown, and the match under way

        // The boss falls: the result shows a death, and the video doubles the reward to 3.
        MainCharacterController& boss = *game.mainChar();
        boss.ReceiveDamage(DamageInfo(nullptr, 1e6f, boss.transform().position(), DamageSourceType::DeadzoneDrain));
        ResultSceneController& result = *ResultSceneController::instance();
        ASSERT_TRUE(StepUntil(world, 15.0, [&] { return result._cvgRoot && result._cvgRoot->interactable; }));
        EXPECT_EQ(result._lblTitle->text(), "OUT OF BLOOD");
        EXPECT_EQ(result.GetReward(), 0);
        ASSERT_TRUE(result._btnAd->sceneObject().activeInHierarchy());
        result.OnBtnAdClick();
        ASSERT_TRUE(StepUntil(world, 10.0, [&] { return result._lblCoinGet->text() == "+3"; }));

        // Next pays and returns to the lobby.
        result.OnBtnNextClick();
        ASSERT_TRUE(StepUntil(world, 2.0, [&] { return Active(title._objRoot); }));
        EXPECT_EQ(DataManager::commonData().coin, 3);
        EXPECT_EQ(Time::timeScale(), 1.f);
    }

    // A restart reads the same file: the boss, the collection and the coins are all there.
    SaveFile reopened(file);
    EXPECT_EQ(DataManager::commonData().selectedBossId, summoned);
    EXPECT_TRUE(DataManager::commonData().IsObtained(summoned));
    EXPECT_EQ(DataManager::commonData().coin, 3);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace horde
