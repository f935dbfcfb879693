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
