// Memory across many whole matches in one headless process: the heap in use after each match.
// A long session must not keep what its matches made; the heap after match 40 should stay
// within 5 % of the heap after match 8, by when the pools and caches have reached their size.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/MatchSimulator.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"

using namespace horde;

namespace {
constexpr float Frame = 1.f / 60.f;
constexpr int WarmMatch = 8;

// Small blocks from the arenas plus the large ones the allocator maps on their own.
double HeapInUseMiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
}  // namespace

// Headless, as a simulation or a server-side replay runs: no renderer ever draws.
static void BM_HeapAcrossWholeMatches(benchmark::State& state) {
    Engine engine;
    engine.logger().SetEchoToStderr(false);
    engine.resources().SetRoot(HORDE_BENCH_RESOURCES);
    engine.random().Seed(13);
    GameContent::SetCacheFolder(HORDE_BENCH_CACHE);
    GameContent::Register(engine);
    engine.LoadScene(0);
    for (int i = 0; i < 30; ++i) engine.Step(Frame);
    DataManager::commonData().selectedBossId = CreatureMasterData::GetZombieBosses().front()->id;

    MatchSimulator simulator(engine);
    const RenderSystem& render = engine.Service<RenderSystem>();
    std::vector<double> heap;
    int index = 0;
    int ended = 0;
    for (auto _ : state) {
        const MatchSimulator::MatchReport report = simulator.PlayOne(++index);
        if (report.endedProperly) ++ended;
        heap.push_back(HeapInUseMiB());
        std::printf("  match %2d: %6.1f s of play, heap %7.2f MiB, %zu render parts listed\n", index,
                    static_cast<double>(report.matchTime), heap.back(), render.listedParts());
        std::fflush(stdout);
    }
    const double warm = heap[static_cast<std::size_t>(std::min<int>(WarmMatch, static_cast<int>(heap.size())) - 1)];
    state.counters["heap_first_mib"] = heap.front();
    state.counters["heap_warm_mib"] = warm;
    state.counters["heap_last_mib"] = heap.back();
    state.counters["growth_pct"] = 100.0 * (heap.back() - warm) / warm;
    state.counters["ended"] = ended;
}
BENCHMARK(BM_HeapAcrossWholeMatches)->Iterations(40)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
