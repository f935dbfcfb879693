#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/ui/BaseWindow.h"

namespace horde {

class TextLabel;

/// The confirm dialog: quit the game from the title screen, return to the lobby elsewhere.
/// Whoever opens it says what OK does, so the dialog knows nothing of the screens it serves.
class QuitGameWindow : public BaseWindow {
public:
    enum class Mode { Title = 0, Ingame = 1, Loading = 2, Gotcha = 3 };

    /// Sets the question for `newDisplayMode` and what OK does (nothing but closing when empty).
    void SetDisplayMode(Mode newDisplayMode, std::function<void()> onOk = {});
    Mode displayMode() const { return _displayMode; }
    void BtnOkClick();

    Ref<TextLabel> _lblContent;

private:
    Mode _displayMode = Mode::Title;
    std::function<void()> _onOk;
};

}  // namespace horde
