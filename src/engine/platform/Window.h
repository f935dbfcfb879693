#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Result.h"

struct SDL_Window;

namespace horde {

struct WindowConfig {
    int width = 1280;  // window size in screen points; the drawable may have more pixels
    int height = 720;
    bool fullscreen = false;  // the desktop's resolution, without a mode switch
    bool vsync = true;
    std::string title = "Horde";
};

/// The game's SDL window with its OpenGL 3.3 core context, which is current on this thread
/// from creation on. High-DPI aware: sizes for drawing come from `drawableSize()`.
class Window {
public:
    /// Fails when there is no display or no suitable OpenGL, with the reason alone ("no display
    /// is available ..."): the caller says once what could not be done.
    static Result<std::unique_ptr<Window>> Create(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Pixels to draw into.
    glm::ivec2 drawableSize() const;
    /// Screen points, the unit of mouse coordinates.
    glm::ivec2 windowSize() const;
    /// Drawable pixels per window point (2 on a typical high-DPI screen).
    glm::vec2 pixelScale() const;
    /// Device pixels per drawable pixel: 1 on the desktop; in a page that draws its canvas
    /// below the screen's pixel ratio, how much the browser scales it up.
    float displayScale() const;
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    /// Shows the frame drawn since the last swap; waits for the display when vsync is on.
    void SwapBuffers();
    bool vsync() const { return _vsync; }
    SDL_Window* handle() const { return _window; }

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _vsync = false;
};

}  // namespace horde
