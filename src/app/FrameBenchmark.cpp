#include "app/FrameBenchmark.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/MatchSimulator.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/Window.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/Autopilot.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

/// Brackets the render stage. Created after every other service, so its late-update call comes
/// after everyone's late update and its render call after everyone's rendering (services are
/// called in creation order within each stage).
class RenderStageClock : public EngineService {
public:
    void OnStage(FrameStage stage, float) override {
        if (stage == FrameStage::LateUpdate) renderBegin = Clock::now();
        if (stage == FrameStage::Render) renderEnd = Clock::now();
    }
    Clock::time_point renderBegin{};
    Clock::time_point renderEnd{};
};

int LivingUnits(const GameController& game) {
    int units = 0;
    for (const auto& h : game.listHuman()) units += h ? 1 : 0;
    for (const auto& z : game.listZombie()) units += z ? 1 : 0;
    return units;
}

}  // namespace

double FrameBenchmark::Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

FrameBenchmark::Summary FrameBenchmark::Summarise(const Samples& samples) {
    Summary s;
    s.frames = static_cast<int>(samples.frameMs.size());
    s.medianMs = Percentile(samples.frameMs, 50.0);
    s.p95Ms = Percentile(samples.frameMs, 95.0);
    s.p99Ms = Percentile(samples.frameMs, 99.0);
    double total = 0.0;
    for (double ms : samples.frameMs) total += ms;
    if (total > 0.0) {
        s.logicShare = samples.logicMs / total;
        s.renderShare = samples.renderMs / total;
    }
    s.shown = static_cast<int>(samples.shownMs.size());
    double span = 0.0;
    for (double ms : samples.shownMs) span += ms;
    s.shownFps = span > 0.0 ? 1000.0 * static_cast<double>(s.shown) / span : 0.0;
    s.shownMedianMs = Percentile(samples.shownMs, 50.0);
    s.shownP95Ms = Percentile(samples.shownMs, 95.0);
    s.shownP99Ms = Percentile(samples.shownMs, 99.0);
    return s;
}

std::string FrameBenchmark::Describe(const Summary& s) {
    const double fps = s.medianMs > 0.0 ? 1000.0 / s.medianMs : 0.0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames %d, median %.2f ms (%.0f fps), p95 %.2f ms, p99 %.2f ms, logic %.0f %%, render %.0f %%",
                  s.frames, s.medianMs, fps, s.p95Ms, s.p99Ms, s.logicShare * 100.0, s.renderShare * 100.0);
    std::string text = line;
    if (s.shown > 0) {
        std::snprintf(line, sizeof line, "; shown %d frames at %.1f fps, median %.2f ms, p95 %.2f ms, p99 %.2f ms",
                      s.shown, s.shownFps, s.shownMedianMs, s.shownP95Ms, s.shownP99Ms);
        text += line;
    }
    return text;
}

int FrameBenchmark::Run(Engine& engine, Window& window, EventPump& events, int frames, std::uint32_t seed) {
    Runner runner(engine, window, events, frames, seed);
    while (runner.Step()) {
    }
    return runner.exitCode();
}

FrameBenchmark::Runner::Runner(Engine& engine, Window& window, EventPump& events, int frames, std::uint32_t seed)
    : _engine(engine),
      _window(window),
      _loop(std::make_unique<GameLoop>(engine, window, events)),
      _frames(frames),
      _seed(seed) {
    // The game loop without a frame cap, so the timing shows the work and not a wait. The game
    // steps a fixed frame time, so that with the same seed every run draws the same frames and
    // runs can be compared.
    _loop->maxFramesPerSecond = 0;
    _loop->fixedFrameTime = FrameTime;
    _samples.frameMs.reserve(static_cast<std::size_t>(frames));
    _samples.shownMs.reserve(static_cast<std::size_t>(frames));
}

FrameBenchmark::Runner::~Runner() = default;

bool FrameBenchmark::Runner::Finish(int code) {
    _exitCode = code;
    _phase = Phase::Done;
    return false;
}

bool FrameBenchmark::Runner::Step() {
    switch (_phase) {
        case Phase::Lobby:
            // Through the first-load scene into the lobby, then straight into a match. The
            // lobby's draws depend on how long it took in real time (videos, loading), so the
            // match starts its own random stream: the same seed plays the same match.
            if (_engine.activeSceneIndex() != 1 || !GameController::instance()) return _loop->Tick() || Finish(1);
            _engine.random().Seed(_seed);
            if (!MatchSimulator::StartQuickMatch()) {
                std::fprintf(stderr, "horde: the benchmark's match did not start\n");
                return Finish(1);
            }
            _phase = Phase::Loading;
            return true;
        case Phase::Loading: {
            // The countdown, then humans and minions until the crowd is complete. The player's
            // boss plays itself, so the horde grows and the cameras move as in a real match.
            GameController* game = GameController::instance();
            if (game && !_piloted && game->mainChar()) {
                game->mainChar()->sceneObject().AddComponent<Autopilot>();
                _piloted = true;
            }
            if (game && !game->gameEnded() &&
                (LivingUnits(*game) >= FullLoadUnits || game->gameTime() >= LoadTimeLimit)) {
                _loaded = LivingUnits(*game);
                _phase = Phase::WarmUp;
                return true;
            }
            return _loop->Tick() || Finish(1);
        }
        case Phase::WarmUp:
            if (_warmUpLeft-- <= 0) {
                _phase = Phase::Timing;
                return true;
            }
            return _loop->Tick() || Finish(1);
        case Phase::Timing: {
            RenderStageClock& stageClock = _engine.Service<RenderStageClock>();
            if (static_cast<int>(_samples.frameMs.size()) < _frames) {
                const Clock::time_point begin = Clock::now();
                // From the start of one displayed frame to the next, whatever kept it: the work,
                // the GPU, the browser's compositing or the display's pace.
                if (displayPaced && _lastShown != Clock::time_point{}) {
                    _samples.shownMs.push_back(MillisecondsBetween(_lastShown, begin));
                }
                _lastShown = begin;
                const std::int64_t stepped = _engine.time().frameCount;
                if (!_loop->Tick()) return Finish(1);
                const Clock::time_point ticked = Clock::now();
                if (afterTick) afterTick();
                const Clock::time_point end = Clock::now();
                if (_engine.time().frameCount == stepped) return true;  // the window was out of focus

                // Waiting for the GPU after the step is the rendering's too.
                const double render = MillisecondsBetween(stageClock.renderBegin, stageClock.renderEnd) +
                                      MillisecondsBetween(ticked, end);
                const double frame = MillisecondsBetween(begin, end);
                _samples.frameMs.push_back(frame);
                _samples.logicMs += frame - render;
                _samples.renderMs += render;
                if (static_cast<int>(_samples.frameMs.size()) < _frames) return true;
            }
            std::printf("%s (%d units at the start%s)\n", Describe(Summarise(_samples)).c_str(), _loaded,
                        _window.vsync() ? ", vsync on" : "");
            std::fflush(stdout);
            return Finish(0);
        }
        case Phase::Done: return false;
    }
    return false;
}

}  // namespace horde
