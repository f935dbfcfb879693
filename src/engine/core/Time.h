#pragma once

#include <cstdint>

namespace horde {

/// The frame clock's numbers. Scaled time is what game timers use; unscaled (real) time is what
/// window fades use, so they keep moving while a dialog pauses the game with time scale 0.
struct TimeState {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    /// Accumulated in double so that thousands of 1/60 s steps still land on exact waits.
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frameCount = 0;
};

/// Static facade on the current engine's clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static std::int64_t frameCount();
};

}  // namespace horde
