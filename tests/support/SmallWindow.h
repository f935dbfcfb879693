#pragma once

#include <memory>

#include "engine/platform/Window.h"

namespace horde::test {

/// The 320 x 180 window the display tests draw into, without vsync so a frame never waits for
/// the (virtual) screen. Callers skip without a display before asking for it.
inline Result<std::unique_ptr<Window>> SmallWindow() {
    WindowConfig config;
    config.width = 320;
    config.height = 180;
    config.vsync = false;
    return Window::Create(config);
}

}  // namespace horde::test
