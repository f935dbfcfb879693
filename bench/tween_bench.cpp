// Cost of one tween stage with many fades running, the load of a busy screen plus the match HUD.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/tween/TweenManager.h"

namespace {

void BM_UpdateActiveFloatTweens(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    horde::TweenManager tweens;
    std::vector<float> values(static_cast<std::size_t>(count), 0.f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // Endless back-and-forth so every tween stays active for the whole run; staggered
        // durations keep them out of step, as real fades are.
        tweens
            .To(
                v, 0.f, [v](float x) { *v = x; }, 1.f, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(horde::Ease::OutQuart)
            .SetLoops(-1, horde::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(1.f / 60.f, 1.f / 60.f);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateActiveFloatTweens)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
