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
    /// Drawable pixels per point of the platform (a CSS pixel in a browser), so that sizes meant
    /// for a finger (a point is about the same length on every screen) become pixels.
    float pixelsPerPoint = 1.f;
    /// The edges of the drawable that a notch, rounded corners or the system's bars may hide, in
    /// pixels. Widgets keep out of them; backdrops and the 3D view still fill the screen.
    float safeLeft = 0.f;
    float safeTop = 0.f;
    float safeRight = 0.f;
    float safeBottom = 0.f;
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
