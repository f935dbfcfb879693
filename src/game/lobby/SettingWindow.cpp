#include "game/lobby/SettingWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/DropDown.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
// In the order of the theme's numbers, which are the drop-down's indices.
constexpr const char* ThemeNames[] = {"Night", "Morning", "Sunset"};
}  // namespace

void SettingWindow::Awake() {
    BaseWindow::Awake();
    if (DropDown* drop = _ddGameTheme.get()) {
        Ref<SettingWindow> self(this);
        _themeChanged = drop->onValueChanged().Connect([self](int value) {
            if (SettingWindow* w = self.get()) w->GameThemeValueChanged(value);
        });
    }
}

void SettingWindow::OnDestroy() { _themeChanged.Disconnect(); }

void SettingWindow::Show(std::function<void()> onCloseCallback) {
    BaseWindow::Show(std::move(onCloseCallback));
    Setup();
}

void SettingWindow::Setup() {
    DropDown* drop = _ddGameTheme.get();
    if (!drop) return;
    drop->options.clear();
    for (const char* name : ThemeNames) drop->options.emplace_back(name);
    drop->SetValue(DataManager::commonData().gameTheme);
}

void SettingWindow::GameThemeValueChanged(int change) {
    Log::Info("Game theme chosen: " + std::to_string(change) + ".");
    DataManager::Common& common = DataManager::commonData();
    if (change == common.gameTheme) return;
    common.gameTheme = change;
    DataManager::SaveData(DataManager::Key::Common, true);
    if (GameController* game = GameController::instance()) game->UpdateGameTheme();
}

}  // namespace horde
