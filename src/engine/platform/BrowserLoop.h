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
    /// Whether the page's drawing context is gone: a phone's browser drops it when the page goes
    /// to the background or memory runs short, and every GL object with it. False outside a
    /// browser. Watching starts with `Start`; the browser is told the game wants it back.
    static bool ContextLost();
    /// How many times the context has come back since the start: when this grows, every GL
    /// object has to be made anew before the next frame is drawn.
    static int ContextRestorations();
    /// Milliseconds of the page's clock, for timing frames as the browser shows them.
    static double Now();
};

}  // namespace horde
