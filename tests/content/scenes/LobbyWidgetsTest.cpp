#include <string>

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UISystem.h"
#include "game/data/DataManager.h"
#include "game/lobby/ProfileWindow.h"
#include "game/lobby/QuitGameWindow.h"
#include "game/lobby/SettingWindow.h"
#include "game/lobby/TitleSceneController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

/// The lobby of the real game at 1280 x 720, pressed the way a player presses it.
class LobbyWorld : public test::ShellWorld {
public:
    LobbyWorld() {
        engine.Service<UISystem>();
        engine.Service<RenderSystem>();  // measures text, as in a window
        StepSeconds(0.5);
    }
    glm::vec2 Centre(const SceneObject& o) { return o.GetComponent<RectTransform>()->screenRect().center(); }
    void Press(glm::vec2 at, bool touch = false) {
        engine.input().QueuePointer(at, true, touch);
        Step();
        engine.input().QueuePointer(at, false, touch);
        Step();
    }
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
    }
    /// Presses the lobby's button of that name and waits for the window to fade in.
    void Open(const std::string& button) {
        Press(Centre(*engine.FindObject(button)));
        StepSeconds(0.6);
    }
};

TEST(LobbyWidgets, TheSettingsThemeOpensOnAPressAndThePickedThemeIsSaved) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "a finger" : "a mouse");
        LobbyWorld world;
        world.Open("BtnSetting");
        DropDown& drop = *TitleSceneController::instance()->_settingWindow->_ddGameTheme;
        const RectTransform::Rect box = drop.sceneObject().GetComponent<RectTransform>()->screenRect();
        world.Press(box.center(), touch);
        ASSERT_TRUE(drop.expanded()) << "the list opens";
        EXPECT_EQ(drop.value(), 1) << "on Morning";
        // The third row, Sunset, hangs below the box.
        world.Press({box.center().x, box.max.y + drop.itemHeight * 2.5f}, touch);
        EXPECT_FALSE(drop.expanded());
        EXPECT_EQ(drop.value(), 2);
        auto stored = DataManager::GetData<DataManager::Common>("Common");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->gameTheme, 2) << "saved at once";
    }
}

TEST(LobbyWidgets, BackWithTheThemeListOpenClosesTheListThenTheWindow) {
    LobbyWorld world;
    world.Open("BtnSetting");
    TitleSceneController& title = *TitleSceneController::instance();
    SettingWindow& window = *title._settingWindow;
    DropDown& drop = *window._ddGameTheme;
    world.Press(world.Centre(drop.sceneObject()));
    ASSERT_TRUE(drop.expanded());

    world.PressBack();
    EXPECT_FALSE(drop.expanded()) << "the open list is the topmost layer";
    world.StepSeconds(0.5);
    EXPECT_TRUE(window.isShowing()) << "the window stays";
    EXPECT_FALSE(title._quitGameWindow->isOpen());
    EXPECT_EQ(drop.value(), 1) << "nothing picked";

    world.PressBack();
    world.StepSeconds(0.5);
    EXPECT_FALSE(window.isOpen()) << "then Back closes the window";
    EXPECT_FALSE(title._quitGameWindow->isOpen()) << "and only the window";
}

TEST(LobbyWidgets, TheProfileNameFieldSelectsAllOnATapAndTypingReplacesIt) {
    LobbyWorld world;
    DataManager::commonData().username = "Player Name";
    world.Open("BtnProfile");
    TextInput& field = *TitleSceneController::instance()->_profileWindow->_ipfUsername;
    world.Press(world.Centre(field.sceneObject()), true);
    ASSERT_TRUE(field.focused());
    EXPECT_EQ(field.selectionStart(), 0u);
    EXPECT_EQ(field.selectionEnd(), field.text().size()) << "a phone's field takes focus with all of it selected";
    world.engine.input().QueueText("Zo\u00eb");
    world.Step();
    world.engine.input().QueueKey("return", true);
    world.Step();
    world.engine.input().QueueKey("return", false);
    world.Step();
    EXPECT_EQ(DataManager::commonData().username, "Zo\u00eb") << "the edit's end stores the new name";
}

}  // namespace
}  // namespace horde
