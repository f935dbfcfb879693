/*
 * Chooses between SDL's clipboard and a process-local string on every call, depending on whether
 * SDL video is initialised at that moment.
 */
#include "engine/input/Clipboard.h"

#include <SDL2/SDL.h>

namespace horde {

namespace {
std::string& LocalText() {
    static std::string text;
    return text;
}
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string Clipboard::GetText() {
    if (!SystemClipboard()) return LocalText();
    char* text = SDL_GetClipboardText();  // never null; an empty string when there is nothing
    std::string result = text ? text : "";
    // SDL allocated this buffer, so SDL must free it, after the copy above.
    SDL_free(text);
    return result;
}

void Clipboard::SetText(std::string_view utf8) {
    if (!SystemClipboard()) {
        LocalText() = std::string(utf8);
        return;
    }
    // A string_view need not end in a null, which SDL's C interface requires.
    const std::string copy(utf8);
    SDL_SetClipboardText(copy.c_str());
}

}  // namespace horde
