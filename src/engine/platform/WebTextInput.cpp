#include "engine/platform/WebTextInput.h"

#include "engine/input/ScreenKeyboard.h"

#ifdef __EMSCRIPTEN__
// Defined in WebTextInput.js, linked into the web build. Offsets are characters (code points);
// the rectangle is in the canvas's pixels.
extern "C" void horde_text_input_open(const char* text, int start, int end, float x0, float y0, float x1, float y1,
                                      int limit);
extern "C" void horde_text_input_sync(const char* text, int start, int end);
extern "C" void horde_text_input_close();
#endif

namespace horde {

void WebTextInput::Install([[maybe_unused]] ScreenKeyboard& keyboard) {
#ifdef __EMSCRIPTEN__
    keyboard.open = [](const ScreenKeyboard::Field& f) {
        horde_text_input_open(f.text.c_str(), static_cast<int>(f.selectionStart), static_cast<int>(f.selectionEnd),
                              f.rect.x, f.rect.y, f.rect.z, f.rect.w, static_cast<int>(f.characterLimit));
    };
    keyboard.sync = [](const ScreenKeyboard::Field& f) {
        horde_text_input_sync(f.text.c_str(), static_cast<int>(f.selectionStart), static_cast<int>(f.selectionEnd));
    };
    keyboard.close = [] { horde_text_input_close(); };
#endif
}

}  // namespace horde
