#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

namespace horde {

class ColorSelectItem;
class TextInput;

/// The player's name and the colour of the player's horde, chosen from ten team swatches.
/// Both are saved the moment they change; closing the window is not needed to keep them, and a
/// new name shows in the lobby's own name field at once.
class ProfileWindow : public BaseWindow {
public:
    static constexpr int SwatchCount = 10;
    /// The longest name, in characters (not bytes): the name fields take no more than this.
    static constexpr std::size_t UsernameCharacterLimit = 24;

    void Awake() override;
    void OnDestroy() override;
    /// Fades in, then marks the current team's swatch and shows the stored name.
    void Show(std::function<void()> onCloseCallback) override;
    void OnUserNameEndEdit();
    void OnColorItemClick(ColorSelectItem* item);

    Ref<TextInput> _ipfUsername;
    /// At least ten; the first ten stand for team ids 1 to 10 in order.
    std::vector<Ref<ColorSelectItem>> _colorSelectItems;

private:
    void Setup();

    Connection _usernameEndEdit;
};

}  // namespace horde
