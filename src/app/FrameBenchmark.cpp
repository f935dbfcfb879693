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
    return s;
}

std::string FrameBenchmark::Describe(const Summary& s) {
    const double fps = s.medianMs > 0.0 ? 1000.0 / s.medianMs : 0.0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames %d, median %.2f ms (%.0f fps), p95 %.2f ms, p99 %.2f ms, logic %.0f %%, render %.0f %%",
                  s.frames, s.medianMs, fps, s.p95Ms, s.p99Ms, s.logicShare * 100.0, s.renderShare * 100.0);
    return line;
}

int FrameBenchmark::Run(Engine& engine, Window& window, EventPump& events, int frames, std::uint32_t seed) {
    // The game loop without a frame cap, so the timing shows the work and not a wait. The game
    // steps a fixed frame time, so that with the same seed every run draws the same frames and
    // runs can be compared.
    GameLoop loop(engine, window, events);
    loop.maxFramesPerSecond = 0;
    loop.fixedFrameTime = FrameTime;
    // Through the first-load scene into the lobby, then straight into a match. The lobby's draws
    // depend on how long it took in real time (videos, loading), so the match starts its own
    // random stream: the same seed plays the same match.
    while (engine.activeSceneIndex() != 1 || !GameController::instance())
        if (!loop.Tick()) return 1;
    engine.random().Seed(seed);
    if (!MatchSimulator::StartQuickMatch()) {
        std::fprintf(stderr, "horde: the benchmark's match did not start\n");
        return 1;
    }

    // The countdown, then humans and minions until the crowd is complete. The player's boss
    // plays itself, so the horde grows and the cameras move as in a real match.
    bool piloted = false;
    while (true) {
        GameController* game = GameController::instance();
        if (game && !piloted && game->mainChar()) {
            game->mainChar()->sceneObject().AddComponent<Autopilot>();
            piloted = true;
        }
        if (game && !game->gameEnded() && (LivingUnits(*game) >= FullLoadUnits || game->gameTime() >= LoadTimeLimit))
            break;
        if (!loop.Tick()) return 1;
    }
    const int loaded = LivingUnits(*GameController::instance());
    for (int i = 0; i < WarmUpFrames; ++i)
        if (!loop.Tick()) return 1;

    RenderStageClock& stageClock = engine.Service<RenderStageClock>();
    Samples samples;
    samples.frameMs.reserve(static_cast<std::size_t>(frames));
    while (static_cast<int>(samples.frameMs.size()) < frames) {
        const Clock::time_point begin = Clock::now();
        const std::int64_t stepped = engine.time().frameCount;
        if (!loop.Tick()) return 1;
        const Clock::time_point end = Clock::now();
        if (engine.time().frameCount == stepped) continue;  // the window was out of focus

        const double render = MillisecondsBetween(stageClock.renderBegin, stageClock.renderEnd);
        const double frame = MillisecondsBetween(begin, end);
        samples.frameMs.push_back(frame);
        samples.logicMs += frame - render;
        samples.renderMs += render;
    }
    std::printf("%s (%d units at the start%s)\n", Describe(Summarise(samples)).c_str(), loaded,
                window.vsync() ? ", vsync on" : "");
    std::fflush(stdout);
    return 0;
}

}  // namespace horde
