#include "engine/platform/GameLoop.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace horde {

namespace {
constexpr Uint32 PausedPollMilliseconds = 50;

// In a browser each turn of the loop is one animation frame that the page paces itself, and a
// wait would only block the page (it cannot sleep without unwinding the stack).
#ifdef __EMSCRIPTEN__
constexpr bool LoopMayWait = false;
#else
constexpr bool LoopMayWait = true;
#endif
}  // namespace

GameLoop::GameLoop(Engine& engine, Window& window, EventPump& events)
    : _engine(engine), _window(window), _events(events) {
    _engine.Service<RenderSystem>().SetPresenter([this] { _window.SwapBuffers(); });
}

GameLoop::~GameLoop() {
    RenderSystem& render = _engine.Service<RenderSystem>();
    render.PresentPending();
    render.SetPresenter({});
}

float GameLoop::ClampFrameTime(float seconds) { return std::clamp(seconds, 0.f, MaxFrameTime); }

bool GameLoop::Tick() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (_last == 0) _last = SDL_GetPerformanceCounter();
    _events.Pump(_engine.input(), _engine.screen(), &_window);
    if (_engine.screen().quitRequested) return false;
    if (_events.paused()) {
        _wasPaused = true;
        if (LoopMayWait) SDL_Delay(PausedPollMilliseconds);
        return true;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Coming back from a pause starts a fresh frame rather than a step over the time away.
    const float measured = fixedFrameTime > 0.f
                               ? fixedFrameTime
                               : ClampFrameTime(static_cast<float>(static_cast<double>(now - _last) / frequency));
    const float dt = _wasPaused ? 0.f : measured;
    _wasPaused = false;
    _last = now;
    _engine.Step(dt);
    if (afterStep) afterStep();

    if (LoopMayWait && maxFramesPerSecond > 0) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - _last) / frequency;
        const double budget = 1.0 / static_cast<double>(maxFramesPerSecond);
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    return !_engine.screen().quitRequested;
}

long GameLoop::Run(long maxFrames) {
    long frames = 0;
    while (maxFrames <= 0 || frames < maxFrames) {
        const bool paused = _events.paused();
        if (!Tick()) break;
        if (!paused && !_events.paused()) ++frames;
    }
    return frames;
}

}  // namespace horde
