#include "engine/platform/BrowserLoop.h"

#include <string>
#include <utility>

#include <chrono>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace horde {

#ifdef __EMSCRIPTEN__
namespace {
std::function<void()>& Frame() {
    static std::function<void()> frame;
    return frame;
}

void RunFrame(void*) {
    if (Frame()) Frame()();
}

bool contextLost = false;
int contextRestorations = 0;

// Returning true is what asks the browser to give the context back later.
EM_BOOL OnContextLost(int, const void*, void*) {
    contextLost = true;
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    contextLost = false;
    ++contextRestorations;
    return EM_TRUE;
}

void WatchContext() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, OnContextRestored);
}
}  // namespace
#endif

// Taken by value: the browser keeps the frame (moved in); only the desktop, which has no loop to
// hand it to, merely looks at it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool BrowserLoop::Start(std::function<void()> frame, Pacing pacing) {
#ifdef __EMSCRIPTEN__
    Frame() = std::move(frame);
    WatchContext();
    emscripten_set_main_loop_arg(RunFrame, nullptr, 0, false);
    if (pacing == Pacing::AsSoonAsPossible) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return true;
#else
    static_cast<void>(frame);
    static_cast<void>(pacing);
    return false;
#endif
}

void BrowserLoop::Stop() {
#ifdef __EMSCRIPTEN__
    emscripten_cancel_main_loop();
#endif
}

void BrowserLoop::NotifyPage(const char* name) {
#ifdef __EMSCRIPTEN__
    const std::string script =
        std::string("if (typeof Module['") + name + "'] === 'function') Module['" + name + "']();";
    emscripten_run_script(script.c_str());
#else
    static_cast<void>(name);
#endif
}

bool BrowserLoop::ContextLost() {
#ifdef __EMSCRIPTEN__
    // The event may still be on its way when the context has already gone.
    return contextLost || emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context());
#else
    return false;
#endif
}

int BrowserLoop::ContextRestorations() {
#ifdef __EMSCRIPTEN__
    return contextRestorations;
#else
    return 0;
#endif
}

double BrowserLoop::Now() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now();
#else
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

}  // namespace horde
