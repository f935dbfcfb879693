/*
 * Keeps one slot per place; a screen going away clears only slots that still point to it.
 */
#include "game/flow/ShellScreen.h"

namespace horde {

ShellScreen::~ShellScreen() { Unregister(); }

void ShellScreen::RegisterAt(Place place) { _screens[Index(place)] = this; }

void ShellScreen::Unregister() {
    for (ShellScreen*& screen : _screens) {
        if (screen == this) screen = nullptr;
    }
}

}  // namespace horde
