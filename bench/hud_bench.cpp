// The cost of turning the match's HUD into triangles each frame: ranking rows with their medals
// and text shadows, the minimap frame, the health bar, the blood cover at low health.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "engine/core/Transform.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/BiteFeedback.h"
#include "game/match/KillFeed.h"
#include "game/match/MinimapHeadingMarker.h"
#include "game/match/SafeZoneWarning.h"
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

// The HUD's answers at their busiest: the boss outside the zone (banner, distance and pointer),
// every kill banner and bite popup showing, the minimap's heading pointer. Each step runs every
// frame, so it must not allocate.
static void BM_MatchHudFeedbackSteps(benchmark::State& state) {
    RunningMatch match(1.f);
    GameController& game = *GameController::instance();
    if (Transform* zone = game.trfDeadZone()) zone->SetLocalScale({2.f, 1.f, 2.f});
    match.Step(2);
    auto find = [&](const char* name) { return match.engine.FindObject(name); };
    auto& feed = *find("KillFeed")->GetComponent<KillFeed>();
    auto& bites = *find("BiteFeedback")->GetComponent<BiteFeedback>();
    auto& warning = *find("SafeZoneAlert")->GetComponent<SafeZoneWarning>();
    auto& heading = *find("Minimap")->GetComponent<MinimapHeadingMarker>();
    for (std::size_t i = 0; i < feed._rows.size(); ++i) feed.Add("Bot", static_cast<int>(i) + 2);
    auto keepShowing = [&] {
        for (auto& row : feed._rows) row.age = std::min(row.age, KillFeed::Hold);
        for (auto& p : bites._popups) p.age = p.age < 0.f ? 0.f : std::min(p.age, 0.5f * BiteFeedback::PopupLife);
        for (auto& b : bites._bursts) b.age = b.age < 0.f ? 0.f : std::min(b.age, 0.5f * BiteFeedback::BurstLife);
    };
    keepShowing();
    feed.Update();
    bites.LateUpdate();
    warning.LateUpdate();
    heading.LateUpdate();
    // The boss turns every frame, so the heading's arrowhead moves every frame.
    Transform* boss = game.mainChar() ? &game.mainChar()->transform() : nullptr;
    float yaw = 0.f;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        keepShowing();
        if (boss) boss->SetEulerAngles({0.f, yaw += 1.f, 0.f});
        feed.Update();
        bites.LateUpdate();
        warning.LateUpdate();
        heading.LateUpdate();
    }
    state.counters["outside"] = warning.showing() ? 1 : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) /
                                         static_cast<double>(std::max<long long>(state.iterations(), 1));
}
BENCHMARK(BM_MatchHudFeedbackSteps)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
