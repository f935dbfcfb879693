#include "engine/platform/BrowserLoop.h"

#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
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
}  // namespace
#endif

// Taken by value: the browser keeps the frame (moved in); only the desktop, which has no loop to
// hand it to, merely looks at it.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool BrowserLoop::Start(std::function<void()> frame, Pacing pacing) {
#ifdef __EMSCRIPTEN__
    Frame() = std::move(frame);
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

void BrowserLoop::WaitForGpu() {
#ifdef __EMSCRIPTEN__
    glFinish();
#endif
}

}  // namespace horde
