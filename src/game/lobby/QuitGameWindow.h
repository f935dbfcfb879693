#pragma once

#include "engine/core/Ref.h"
#include "game/lobby/BaseWindow.h"

namespace horde {

class TextLabel;

/// The confirm dialog: quit the game from the title screen, return to the lobby elsewhere.
class QuitGameWindow : public BaseWindow {
public:
    enum class Mode { Title = 0, Ingame = 1, Loading = 2, Gotcha = 3 };

    void SetDisplayMode(Mode newDisplayMode);
    Mode displayMode() const { return _displayMode; }
    void BtnOkClick();

    Ref<TextLabel> _lblContent;

private:
    Mode _displayMode = Mode::Title;
};

}  // namespace horde
