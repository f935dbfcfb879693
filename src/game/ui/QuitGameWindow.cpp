#include "game/ui/QuitGameWindow.h"

#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/data/Constant.h"

namespace horde {

void QuitGameWindow::SetDisplayMode(Mode newDisplayMode, std::function<void()> onOk) {
    _displayMode = newDisplayMode;
    _onOk = std::move(onOk);
    if (TextLabel* label = _lblContent.get()) {
        label->SetText(newDisplayMode == Mode::Title ? Constant::LabelQuitGame : Constant::LabelReturnToLobby);
    }
}

void QuitGameWindow::BtnOkClick() {
    SoundManager::PlaySE("Click (6)", 1.f);
    // A copy: the action may reopen the dialog with another one.
    if (std::function<void()> onOk = _onOk) onOk();
    Hide();
}

}  // namespace horde
