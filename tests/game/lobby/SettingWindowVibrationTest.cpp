/*
 * Taps the vibration switch in the settings window twice, from ON to OFF and back, and checks
 * after each tap that the setting in memory, the switch's look and the stored "Setting" record
 * agree. Between the taps the window is closed and reopened, to show that it opens on the state
 * that was kept.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"
#include "game/lobby/SettingWindow.h"
#include "game/lobby/TitleSceneController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

using test::ShellWorld;

/// A finger's tap on the switch, where it lies on the screen.
void Tap(ShellWorld& world, SettingWindow& window) {
    const glm::vec2 at = window._btnVibration->sceneObject().GetComponent<RectTransform>()->screenRect().center();
    world.engine.input().QueuePointer(at, true, true);
    // A frame runs between finger down and finger up; the flip is checked only after the second
    // step has handled the release.
    world.Step();
    world.engine.input().QueuePointer(at, false, true);
    world.Step();
}

TEST(SettingWindow, TheVibrationSwitchFlipsByATapAndIsKept) {
    ShellWorld world;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    window.Show(nullptr);
    world.StepSeconds(1.0);  // faded in
    EXPECT_EQ(window._lblVibration->text(), "ON") << "a new player's phone buzzes";

    Tap(world, window);
    EXPECT_FALSE(DataManager::settingData().Vibration);
    EXPECT_EQ(window._lblVibration->text(), "OFF");
    // Label and colour are separate widgets, so both are checked; either could lag behind the
    // setting alone.
    EXPECT_EQ(window._imgVibration->color, window.vibrationOffColor);
    auto stored = DataManager::GetData<DataManager::SettingManageData>("Setting");
    ASSERT_TRUE(stored.has_value()) << "saved at once, as the theme is";
    EXPECT_FALSE(stored->Vibration);

    window.BtnClose();
    // Time for the window to close before it is shown again, and the same wait after Show lets it
    // fade in, as the next tap needs a window that answers.
    world.StepSeconds(1.0);
    window.Show(nullptr);
    world.StepSeconds(1.0);
    EXPECT_EQ(window._lblVibration->text(), "OFF") << "opens on the stored state";
    Tap(world, window);
    EXPECT_TRUE(DataManager::settingData().Vibration);
    EXPECT_EQ(window._imgVibration->color, window.vibrationOnColor);
    EXPECT_TRUE(DataManager::GetData<DataManager::SettingManageData>("Setting")->Vibration);
}

}  // namespace
}  // namespace horde
