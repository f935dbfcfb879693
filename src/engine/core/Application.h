#pragma once

#include <string>

namespace horde {

/// Screen size, render resolution and the quit request of the running game.
struct ScreenState {
    int width = 1280;  // drawable size in pixels
    int height = 720;
    int renderWidth = 1280;  // the size at which the 3D scene renders, as set for `resolutionFor`
    int renderHeight = 720;
    /// The drawable size when the resolution was last set; 0 until it is. The resolution is set
    /// once per run, so a window that changes size since (a phone turned, a window dragged
    /// larger) keeps the scene at the same share of its pixels through `sceneWidth()`.
    int resolutionForWidth = 0;
    int resolutionForHeight = 0;
    /// Device pixels per drawable pixel: above 1 where the page draws its canvas below the
    /// screen's own pixel ratio and the browser scales it up. The set resolution is a share of
    /// the device's pixels, as on a phone's own screen, so this raises the scene to match, up to
    /// the drawable itself.
    float displayScale = 1.f;
    bool fullScreen = false;
    bool quitRequested = false;
    /// The folder where the game keeps its data (save data, log, screenshots).
    std::string dataPath;

    /// The size at which the 3D scene renders for the current drawable: the set resolution,
    /// scaled by as much as the drawable has changed since it was set and by `displayScale`,
    /// at least 1 pixel and at most the drawable.
    int sceneWidth() const;
    int sceneHeight() const;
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
