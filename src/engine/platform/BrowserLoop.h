#pragma once

#include <functional>

namespace horde {

/// The frame loop of a page: a browser calls the game once per animation frame and may not be
/// blocked, so the game hands it one frame's work instead of running a loop of its own. Outside
/// a browser none of this runs (`Start` returns false).
class BrowserLoop {
public:
    enum class Pacing {
        Display,          // one frame per frame the display shows
        AsSoonAsPossible  // the next frame as soon as the page lets it (benchmarks)
    };
    /// Calls `frame` from now on, once per frame; false where there is no browser.
    static bool Start(std::function<void()> frame, Pacing pacing);
    static void Stop();
    /// Calls the page's `Module[name]()` when the page defines it.
    static void NotifyPage(const char* name);
    /// Waits until the GPU has drawn everything asked of it so far.
    static void WaitForGpu();
};

}  // namespace horde
