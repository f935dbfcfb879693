#include "engine/platform/ErrorBox.h"

#include <SDL2/SDL.h>

namespace horde {

bool ErrorBox::Show(const std::string& title, const std::string& message) {
    // SDL allows this before SDL_Init, and answers with an error where no display is reachable.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace horde
