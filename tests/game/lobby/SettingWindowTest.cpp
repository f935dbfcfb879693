#include "game/lobby/SettingWindow.h"

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/DropDown.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/lobby/TitleSceneController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

using test::ShellWorld;

TEST(SettingWindow, OffersTheThreeThemesAndOpensOnTheStoredOne) {
    ShellWorld world;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    DropDown& drop = *window._ddGameTheme;
    window.Show(nullptr);
    EXPECT_EQ(drop.options, (std::vector<std::string>{"Night", "Morning", "Sunset"}));
    EXPECT_EQ(drop.value(), 1) << "the lobby's set-up left Morning";
    window.Show(nullptr);
    EXPECT_EQ(drop.options.size(), 3u) << "opening again does not add the themes twice";
}

TEST(SettingWindow, TheStoredThemeOnlyLogsAnotherIsSavedWhileTheSceneStaysMorning) {
    ShellWorld world;
    SettingWindow& window = *TitleSceneController::instance()->_settingWindow;
    window.Show(nullptr);
    const std::string storedBefore = DataManager::store().GetString("Common");

    window._ddGameTheme->SetValue(1);  // no change: the drop-down stays quiet
    window.GameThemeValueChanged(1);
    EXPECT_TRUE(world.Logged(LogLevel::Info, "Game theme chosen: 1."));
    EXPECT_EQ(DataManager::store().GetString("Common"), storedBefore) << "nothing saved";

    window._ddGameTheme->SetValue(2);
    EXPECT_TRUE(world.Logged(LogLevel::Info, "Game theme chosen: 2."));
    auto stored = DataManager::GetData<DataManager::Common>("Common");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->gameTheme, 2);
    EXPECT_EQ(world.engine.Service<RenderSettings>().fogColor, Constant::GetGameThemeColor(GameTheme::Morning))
        << "the match puts the morning look back";
}

}  // namespace
}  // namespace horde
