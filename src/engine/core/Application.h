#pragma once

#include <string>

namespace horde {

/// Screen size, render resolution and the quit request of the running game.
struct ScreenState {
    int width = 1280;  // drawable size in pixels
    int height = 720;
    int renderWidth = 1280;  // the size at which the 3D scene renders
    int renderHeight = 720;
    bool fullScreen = false;
    bool quitRequested = false;
    /// The folder where the game keeps its data (save data, log, screenshots).
    std::string dataPath;
};

/// Static facade on the current engine's screen and application state.
class Application {
public:
    static int screenWidth();
    static int screenHeight();
    static int renderWidth();
    static int renderHeight();
    /// Sets the size at which the 3D scene renders; the window keeps its own size.
    static void SetResolution(int width, int height, bool fullScreen);
    static void Quit();
    static bool quitRequested();
    static const std::string& dataPath();
};

}  // namespace horde
