/*
 * Asks for confirmation and then takes the exit that fits the display mode: ending the
 * application, or calling the back handler of the match, loading or summon screen.
 */
#include "game/lobby/QuitGameWindow.h"

#include "engine/core/Application.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/data/Constant.h"
#include "game/flow/LoadingSceneController.h"
#include "game/lobby/GotchaScene.h"
#include "game/match/GameController.h"

namespace horde {

void QuitGameWindow::SetDisplayMode(Mode newDisplayMode) {
    _displayMode = newDisplayMode;
    if (TextLabel* label = _lblContent.get())
        label->SetText(newDisplayMode == Mode::Title ? Constant::LabelQuitGame : Constant::LabelReturnToLobby);
}

void QuitGameWindow::BtnOkClick() {
    SoundManager::PlaySE("Click (6)", 1.f);
    // Each screen is looked up at the moment of the press; if its instance is null, no back
    // handler runs and the dialog just closes.
    switch (_displayMode) {
        case Mode::Title: Application::Quit(); break;
        case Mode::Ingame:
            if (GameController* game = GameController::instance()) game->OnBtnBackClick();
            break;
        case Mode::Loading:
            if (LoadingSceneController* loading = LoadingSceneController::instance()) loading->OnBtnBackClick();
            break;
        case Mode::Gotcha:
            if (GotchaScene* gotcha = GotchaScene::instance()) gotcha->OnBtnBackClick();
            break;
    }
    Hide();
}

}  // namespace horde
