// The cost of turning the match's HUD into triangles each frame: ranking rows with their medals
// and text shadows, the minimap frame, the health bar, the blood cover at low health.
#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/UiDrawList.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/match/GameController.h"
#include "support/AllocationCounter.h"

using namespace horde;

namespace {
constexpr float Frame = 1.f / 60.f;

/// A match running headless past its countdown, with fonts for the text.
struct RunningMatch {
    Engine engine;
    TextRenderer text;
    explicit RunningMatch(float healthRatio) {
        engine.logger().SetEchoToStderr(false);
        engine.resources().SetRoot(HORDE_BENCH_RESOURCES);
        engine.random().Seed(7);
        GameContent::SetCacheFolder(HORDE_BENCH_CACHE);
        GameContent::Register(engine);
        engine.LoadScene(0);
        Step(30);
        DataManager::commonData().selectedBossId = CreatureMasterData::GetZombieBosses().front()->id;
        GlobalManager::instance()->SetFakePlayers();
        GlobalManager::instance()->PlayTheGame();
        Step(60 * 5);
        if (MainCharacterController* boss = GameController::instance()->mainChar())
            boss->SetHp(boss->hpMax() * healthRatio);
        Step(10);
        static_cast<void>(text.LoadDefaultFonts(engine.resources().root()));
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(Frame);
    }
};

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
