/*
 * Lets the player edit a name and pick a team colour, both held in the common record of
 * DataManager. Showing the window copies the record into the controls; ending an edit or pressing
 * a swatch writes the control's value back and saves. There is no apply step, so closing the
 * window has nothing left to store.
 */
#include "game/lobby/ProfileWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/TextInput.h"
#include "game/data/DataManager.h"
#include "game/lobby/ColorSelectItem.h"
#include "game/lobby/TitleSceneController.h"

namespace horde {

void ProfileWindow::Awake() {
    BaseWindow::Awake();
    if (TextInput* input = _ipfUsername.get()) {
        input->characterLimit = UsernameCharacterLimit;
        Ref<ProfileWindow> self(this);
        _usernameEndEdit = input->onEndEdit().Connect([self](const std::string&) {
            if (ProfileWindow* w = self.get()) w->OnUserNameEndEdit();
        });
    }
}

// Pairs with the Connect in Awake, so the input stops calling back once the window is destroyed.
void ProfileWindow::OnDestroy() { _usernameEndEdit.Disconnect(); }

void ProfileWindow::Show(std::function<void()> onCloseCallback) {
    BaseWindow::Show(std::move(onCloseCallback));
    Setup();
}

void ProfileWindow::Setup() {
    if (_colorSelectItems.size() < static_cast<std::size_t>(SwatchCount)) {
        Log::Error("The profile window has " + std::to_string(_colorSelectItems.size()) +
                   " colour swatches; it needs " + std::to_string(SwatchCount) + ".");
    }
    const int selected = DataManager::commonData().selectedTeamId;
    Ref<ProfileWindow> self(this);
    // Both bounds matter: a list of 7 still fills its 7 swatches after the error above, and a list
    // of 12 leaves the last two without an id or callback from here.
    for (std::size_t k = 0; k < _colorSelectItems.size() && k < static_cast<std::size_t>(SwatchCount); ++k) {
        ColorSelectItem* item = _colorSelectItems[k].get();
        if (!item) continue;
        // Team ids start at 1: index 0 becomes id 1 and index 9 becomes id 10.
        item->Setup(static_cast<int>(k) + 1, [self](ColorSelectItem* pressed) {
            if (ProfileWindow* w = self.get()) w->OnColorItemClick(pressed);
        });
        item->SetSelect(item->id() == selected);
    }
    if (TextInput* input = _ipfUsername.get()) input->SetTextWithoutNotify(DataManager::commonData().username);
}

void ProfileWindow::OnUserNameEndEdit() {
    const TextInput* input = _ipfUsername.get();
    if (!input) return;
    DataManager::commonData().username = input->text();
    DataManager::SaveData(DataManager::Key::Common, true);
    // The lobby's name field sits right under this window: it shows the new name at once
    // rather than at the lobby's next set-up.
    if (TitleSceneController* title = TitleSceneController::instance()) title->ShowUsername();
}

void ProfileWindow::OnColorItemClick(ColorSelectItem* item) {
    if (!item) return;
    // Comparing ids clears the previous mark without having to remember which swatch had it.
    for (auto& ref : _colorSelectItems) {
        if (ColorSelectItem* swatch = ref.get()) swatch->SetSelect(swatch->id() == item->id());
    }
    DataManager::commonData().selectedTeamId = item->id();
    DataManager::SaveData(DataManager::Key::Common, true);
}

}  // namespace horde
