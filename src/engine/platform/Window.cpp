#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace horde {

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* ContextName = "OpenGL ES 3.0 (WebGL 2)";
#else
constexpr const char* ContextName = "OpenGL 3.3 core";
#endif

// SDL falls back to drivers that draw nowhere when there is no display; a player would get an
// invisible game, so those count as no display unless asked for by name.
bool InvisibleDriver(const char* driver) {
    if (!driver) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && std::strcmp(asked, driver) == 0) return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowConfig& config) {
    using R = Result<std::unique_ptr<Window>>;
#if defined(__linux__) && !defined(__ANDROID__)
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        return R::Fail("no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return R::Fail(std::string("no display is available (") + SDL_GetError() + ")");
    }
    if (InvisibleDriver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Fail("no display is available");
    }
    // Game controllers are optional: a machine without the joystick subsystem still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();

#ifdef __EMSCRIPTEN__
    // A browser offers OpenGL ES 3.0 as WebGL 2; it has no desktop profiles.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef __EMSCRIPTEN__
    // A page may draw the 3D view at the canvas's own size (its pixel ratio capped), and then
    // straight into the canvas, which needs a depth buffer: that saves a pass that copies every
    // pixel of the screen, the most a browser's frame spends anywhere.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#else
    // The scene draws into a buffer of its own with its own depth, and the UI on top needs none,
    // so the window goes without: a software driver then has no depth to carry per pixel.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(config.width, 64), std::max(config.height, 64), flags);
    if (!w->_window) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Fail(why);
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) return R::Fail(std::string("no ") + ContextName + " context (" + SDL_GetError() + ")");
    SDL_GL_MakeCurrent(w->_window, w->_context);
    // Adaptive vsync first (late frames show at once instead of waiting a whole refresh).
    w->_vsync = config.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    return R::Ok(std::move(w));
}

Window::~Window() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out also closes SDL's desktop-bus connection, which nothing else frees.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::vec2 Window::pixelScale() const {
    const glm::ivec2 points = windowSize(), pixels = drawableSize();
    if (points.x <= 0 || points.y <= 0) return glm::vec2(1.f);
    return glm::vec2(pixels) / glm::vec2(points);
}

float Window::displayScale() const {
#ifdef __EMSCRIPTEN__
    // The page keeps the screen's own ratio as `hordeDevicePixelRatio()` when it caps the
    // canvas's; SDL sizes the canvas by the capped one.
    const double scale = EM_ASM_DOUBLE({
        const real = window.hordeDevicePixelRatio ? window.hordeDevicePixelRatio() : window.devicePixelRatio;
        return real / window.devicePixelRatio;
    });
    return scale > 0.0 ? static_cast<float>(scale) : 1.f;
#else
    return 1.f;
#endif
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SwapBuffers() { SDL_GL_SwapWindow(_window); }

}  // namespace horde
