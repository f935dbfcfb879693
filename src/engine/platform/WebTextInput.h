#pragma once

namespace horde {

class ScreenKeyboard;

/// The web page's text element as the game's screen keyboard (WebTextInput.js): a finger's press
/// on a text field focuses the element, so the phone's keyboard and its input method type into
/// it, and the page hands every change back through `ScreenKeyboard::Edited` and `Ended`. On the
/// desktop there is no page: `Install` leaves the keyboard without its calls, and fields edit
/// from the keys.
class WebTextInput {
public:
    static void Install(ScreenKeyboard& keyboard);
};

}  // namespace horde
