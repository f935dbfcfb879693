// The cost of a running match frame at full load, of placing the first humans, and the memory in
// use across many matches played in one process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/MatchSimulator.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/match/Autopilot.h"
#include "game/match/GameController.h"

using namespace horde;

namespace {
constexpr float Frame = 1.f / 60.f;

/// The game up to the lobby, headless, with the shipped resources.
struct Game {
    Engine engine;
    explicit Game(std::uint32_t seed) {
        engine.logger().SetEchoToStderr(false);
        engine.resources().SetRoot(HORDE_BENCH_RESOURCES);
        engine.random().Seed(seed);
        GameContent::SetCacheFolder(HORDE_BENCH_CACHE);
        GameContent::Register(engine);
        engine.LoadScene(0);
        Step(30);
        DataManager::commonData().selectedBossId = CreatureMasterData::GetZombieBosses().front()->id;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(Frame);
    }
    void StartMatch() {
        GlobalManager::instance()->SetFakePlayers();
        GlobalManager::instance()->PlayTheGame();
        Step(21);
        if (auto* boss = GameController::instance()->mainChar()) boss->sceneObject().AddComponent<Autopilot>();
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}
}  // namespace

// One frame of logic with ten bosses and the map full of humans and minions: every per-frame
// step, routines, animation, the crowd and physics. Reports the median and the 95th percentile.
static void BM_RunningFrameFullLoad(benchmark::State& state) {
    Game game(3);
    game.StartMatch();
    game.Step(60 * 5);  // past the countdown, humans placed, the first bites
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.engine.Step(Frame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const GameController* match = GameController::instance();
    state.counters["units"] = static_cast<double>(match->listHuman().size() + match->listZombie().size());
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}
BENCHMARK(BM_RunningFrameFullLoad)->Iterations(600)->Unit(benchmark::kMillisecond);

// The frame in which the first 230 humans are placed, one reachable point each.
static void BM_PlaceFirstHumans(benchmark::State& state) {
    Game game(5);
    for (auto _ : state) {
        state.PauseTiming();
        GlobalManager::instance()->SetFakePlayers();
        GlobalManager::instance()->PlayTheGame();
        game.Step(19);  // the cover fades in; PrepareGame runs at full black, the routine waits a frame
        const std::size_t before = GameController::instance()->listHuman().size();
        state.ResumeTiming();
        // The frames in which the 230 creations run: most place their human at once, the rest
        // try a new point a frame or two later.
        int frames = 0;
        while (GameController::instance()->listHuman().size() < before + 230 && frames < 120) {
            game.Step(1);
            ++frames;
        }
        state.PauseTiming();
        state.counters["humans"] = static_cast<double>(GameController::instance()->listHuman().size() - before);
        state.counters["frames"] = frames;
        GlobalManager::instance()->ReturnToMainScene();
        game.Step(60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceFirstHumans)->Iterations(5)->Unit(benchmark::kMillisecond);

// Whole matches in one process: game time per wall second, and the memory in use after each.
static void BM_WholeMatchesAndMemory(benchmark::State& state) {
    Game game(11);
    MatchSimulator simulator(game.engine);
    int index = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::vector<long> rss;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto report = simulator.PlayOne(++index);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += report.matchTime;
        rss.push_back(ResidentKiB());
        std::printf("  match %2d: %6.1f s of play, %ld KiB resident\n", index, static_cast<double>(report.matchTime),
                    rss.back());
    }
    state.counters["realtime_x"] = gameSeconds / std::max(wallSeconds, 1e-9);
    state.counters["rss_first_kib"] = static_cast<double>(rss.front());
    state.counters["rss_last_kib"] = static_cast<double>(rss.back());
}
BENCHMARK(BM_WholeMatchesAndMemory)->Iterations(20)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
