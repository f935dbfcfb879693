// The cost of turning the match's HUD into triangles each frame: ranking rows with their medals
// and text shadows, the minimap frame, the health bar, the blood cover at low health.
#include <benchmark/benchmark.h>

#include "engine/render/UiDrawList.h"
#include "support/AllocationCounter.h"
#include "support/RunningMatch.h"

using namespace horde;

namespace {
using bench::RunningMatch;

void BuildHud(benchmark::State& state, float healthRatio) {
    RunningMatch match(healthRatio);
    UiDrawList list;
    list.Build(match.engine, match.text);  // the first build sizes the buffers
    const long long before = bench::Allocations();
    for (auto _ : state) {
        list.Clear();
        list.Build(match.engine, match.text);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["quads"] = list.quadCount();
    state.counters["glyphs"] = list.glyphCount();
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) /
                                         static_cast<double>(std::max<long long>(state.iterations(), 1));
}
}  // namespace

static void BM_MatchHudDrawList(benchmark::State& state) { BuildHud(state, 1.f); }
BENCHMARK(BM_MatchHudDrawList)->Unit(benchmark::kMicrosecond);

// Low health: the tint, every blood splash and the pulsing cover on top of the rest.
static void BM_MatchHudDrawListLowHealth(benchmark::State& state) { BuildHud(state, 0.05f); }
BENCHMARK(BM_MatchHudDrawListLowHealth)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
