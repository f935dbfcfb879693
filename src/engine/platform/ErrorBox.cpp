#include "engine/platform/ErrorBox.h"

#include <cstddef>

#include <SDL2/SDL.h>

namespace horde {
namespace {

// Some desktops' message boxes never wrap: a long line runs off the screen. Breaks between words
// keep each line to about this many characters; a longer word stays whole.
constexpr std::size_t LineLength = 72;

std::string Wrapped(const std::string& text) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        if (out.size() > lineStart && out.size() - lineStart + 1 + word.size() > LineLength) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += ' ';
        }
        out += word;
        i = end + 1;
    }
    return out;
}

}  // namespace

bool ErrorBox::Show(const std::string& title, const std::string& message) {
    // SDL allows this before SDL_Init, and answers with an error where no display is reachable.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), Wrapped(message).c_str(), nullptr) == 0;
}

}  // namespace horde
