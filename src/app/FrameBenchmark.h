#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace horde {

class Engine;
class EventPump;
class GameLoop;
class Window;

/// Plays a quick match in the window until it carries its full load of units, then times a
/// number of frames: the whole frame (events and step), the logic (the frame without its render
/// stage) and the rendering (the render stage, which swaps the buffers, where the GPU's work is
/// waited for).
class FrameBenchmark {
public:
    /// Milliseconds of every timed frame, and the parts of them spent in logic and in rendering.
    struct Samples {
        std::vector<double> frameMs;
        /// Between the starts of successive timed frames, when the display paces them (a
        /// browser's animation frames): what the player sees, beside the work in `frameMs`.
        std::vector<double> shownMs;
        double logicMs = 0.0;
        double renderMs = 0.0;
    };
    struct Summary {
        int frames = 0;
        double medianMs = 0.0;
        double p95Ms = 0.0;
        double p99Ms = 0.0;
        double logicShare = 0.0;  // of all timed frame time, 0 to 1
        double renderShare = 0.0;
        int shown = 0;          // intervals between displayed frames; 0 when not paced by a display
        double shownFps = 0.0;  // displayed frames over the time they took
        double shownMedianMs = 0.0;
        double shownP95Ms = 0.0;
        double shownP99Ms = 0.0;
    };

    /// The nearest-rank percentile (`percent` from 0 to 100) of `values`, in any order: the
    /// smallest value that at least that share of the values does not exceed. 0 for no values.
    static double Percentile(std::vector<double> values, double percent);
    static Summary Summarise(const Samples& samples);
    /// "frames N, median x ms (y fps), p95 ..., p99 ..., logic a %, render b %", then, when the
    /// display paced the frames, "; shown N frames at f fps, median ..., p95 ..., p99 ...".
    static std::string Describe(const Summary& summary);

    /// Units (humans and zombies) at which a match counts as fully loaded.
    static constexpr int FullLoadUnits = 240;
    /// Seconds of match time after which the timing starts even below the full load.
    static constexpr float LoadTimeLimit = 20.f;
    /// The game time of every frame, whatever the frame took.
    static constexpr float FrameTime = 1.f / 60.f;
    /// Frames played untimed once loaded, so first-use costs (buffers growing, glyphs entering
    /// the atlas) stay out of the figures.
    static constexpr int WarmUpFrames = 30;

    /// Runs the benchmark on a game whose main scene is loading; prints the summary line and
    /// returns the process's exit code. The match is played from `seed`, whatever the lobby
    /// drew before it.
    static int Run(Engine& engine, Window& window, EventPump& events, int frames, std::uint32_t seed);

    /// The same benchmark one frame at a time, for a loop that is not ours (a browser's
    /// animation frames, which may not block).
    class Runner {
        using Clock = std::chrono::steady_clock;

    public:
        Runner(Engine& engine, Window& window, EventPump& events, int frames, std::uint32_t seed);
        ~Runner();
        Runner(const Runner&) = delete;
        Runner& operator=(const Runner&) = delete;
        /// Plays one frame; false once the benchmark is over (`exitCode` then says how).
        bool Step();
        int exitCode() const { return _exitCode; }
        /// Called right after each timed frame, within its time (to wait there for the GPU,
        /// which would otherwise draw the frame after the clock stopped).
        std::function<void()> afterTick;
        /// Each `Step` is one frame the display shows (a browser's animation frames): the
        /// intervals between them are timed too, and reported as the frames the player saw.
        bool displayPaced = false;

    private:
        enum class Phase { Lobby, Loading, WarmUp, Timing, Done };
        bool Finish(int code);
        Engine& _engine;
        Window& _window;
        std::unique_ptr<GameLoop> _loop;
        int _frames;
        std::uint32_t _seed;
        Phase _phase = Phase::Lobby;
        bool _piloted = false;
        int _loaded = 0;
        int _warmUpLeft = WarmUpFrames;
        Samples _samples;
        Clock::time_point _lastShown{};
        int _exitCode = 0;
    };
};

}  // namespace horde
