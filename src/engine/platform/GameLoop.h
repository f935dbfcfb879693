#pragma once

#include <cstdint>
#include <functional>

namespace horde {

class Engine;
class EventPump;
class Window;

/// The windowed frame loop: pump events, step the engine with the real frame time. Its render
/// stage draws each frame and swaps the window's buffers to show the one before (see
/// `RenderSystem::SetPresenter`). While the window is out of focus the engine is not stepped at
/// all, so the game stands still and the machine idles.
class GameLoop {
public:
    GameLoop(Engine& engine, Window& window, EventPump& events);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    /// Runs until the game asks to quit, or for `maxFrames` stepped frames when positive.
    /// Returns how many frames were stepped.
    long Run(long maxFrames = 0);
    /// One turn of the loop; false once quitting was asked for.
    bool Tick();
    /// Frames were left out (a browser's lost drawing context): the next step starts a fresh
    /// frame instead of stepping over the time away.
    void SkipTime() { _wasPaused = true; }

    /// Called after each step, while the frame's pixels can still be read.
    std::function<void()> afterStep;
    /// When positive, every step advances the game by this many seconds whatever the frame took
    /// (benchmarks, whose runs must draw the same frames).
    float fixedFrameTime = 0.f;
    /// Frames per second the loop never exceeds, for displays where vsync does not hold it
    /// (virtual displays, compositors that ignore the swap interval). 0: no cap. A browser
    /// paces the loop itself, so the web build ignores it.
    int maxFramesPerSecond = 60;

    /// A frame time as stepped: a hitch (a breakpoint, a window drag) never becomes one huge
    /// step that tunnels units through walls.
    static float ClampFrameTime(float seconds);
    static constexpr float MaxFrameTime = 0.1f;

private:
    Engine& _engine;
    Window& _window;
    EventPump& _events;
    std::uint64_t _last = 0;
    bool _wasPaused = false;
};

}  // namespace horde
