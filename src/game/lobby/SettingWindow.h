#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/lobby/BaseWindow.h"

namespace horde {

class DropDown;

/// The visual theme, chosen in a drop-down and saved at once. The lobby and the match still
/// show the morning theme: both put it back before they use it.
class SettingWindow : public BaseWindow {
public:
    void Awake() override;
    void OnDestroy() override;
    /// Fades in, then fills the drop-down with the themes and shows the stored one.
    void Show(std::function<void()> onCloseCallback) override;
    /// The drop-down's value, a theme number (0 Night, 1 Morning, 2 Sunset).
    void GameThemeValueChanged(int change);

    Ref<DropDown> _ddGameTheme;

private:
    void Setup();

    Connection _themeChanged;
};

}  // namespace horde
