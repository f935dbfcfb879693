// One match frame of animation: 240 units (humans and zombies) set their per-frame parameters
// and advance their controllers by 1/60 s. Reports time per frame and heap allocations per
// frame, which must stay at 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerBuilder.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include "support/AllocationCounter.h"

namespace {

using namespace horde;

// Measures the same animation load at two levels: controllers advanced directly, and Animator
// components run through the engine's animation stage. Both benchmarks share one immutable
// controller asset among their units and give every unit its own controller or Animator. Each
// creates its units, runs them through untimed warm-up frames and only then reads the allocation
// counter, so setup allocations stay out of the reported figure. In the timed loop, parameters are
// written before the advance that evaluates them.
constexpr int Units = 240;
constexpr float Frame = 1.f / 60.f;

// These names must match the parameters declared in CreatureController. The ids are compile-time
// constants, so building them costs nothing inside the timed loops.
constexpr AnimParamId HP{"HP"};
constexpr AnimParamId CurrentVelocity{"CurrentVelocity"};
constexpr AnimParamId RandomSeed{"RandomSeed"};

// A creature controller of the size the game uses: two layers, marked states, speed
// parameters, bite and attack events.
std::shared_ptr<const AnimationControllerAsset> CreatureController() {
    AnimationControllerBuilder b("Creature");
    b.Float("HP", 100.f).Float("CurrentVelocity").Float("RandomSeed");
    b.Float("AnimSpeedMove", 1.f).Float("AnimSpeedAttack", 1.f);
    b.Bool("Bite").Bool("Attack").Bool("HasRisen");
    b.Layer("Base");
    b.State("Rise", "rise", 1.5f).Mark(6);
    b.State("Stand", "idle", 2.f).Loop().Mark(0);
    b.State("Move", "walk", 0.8f)
        .Loop()
        .Mark(1)
        .SpeedParameter("AnimSpeedMove")
        .Event(0.25f, "Footstep")
        .Event(0.75f, "Footstep");
    b.State("PrepareAttack", "prep", 0.3f).Mark(7).SpeedParameter("AnimSpeedAttack");
    b.State("Attack", "attack", 0.7f).Loop().Mark(2).SpeedParameter("AnimSpeedAttack").Event(0.4f, "DealDamage");
    b.State("Bite", "bite", 1.2f)
        .Mark(4)
        .Event(0.1f, "SendEventToTarget", AnimEventArg::String("OnBiteStart"))
        .Event(0.9f, "SendEventToTarget", AnimEventArg::String("OnBiteEnd"));
    b.State("Die", "die", 1.f).Mark(3);
    b.State("AfterDie", "dead", 1.f).Loop().Mark(5);
    b.Transition("Rise", "Stand").ExitTime(1.f);
    // Neither this condition nor its reverse below holds at exactly 0.1, so a unit at that speed
    // keeps its current state.
    b.Transition("Stand", "Move").IfGreater("CurrentVelocity", 0.1f);
    b.Transition("Move", "Stand").IfLess("CurrentVelocity", 0.1f);
    b.Transition("Stand", "PrepareAttack").IfTrue("Attack");
    b.Transition("Move", "PrepareAttack").IfTrue("Attack");
    b.Transition("PrepareAttack", "Attack").ExitTime(1.f);
    // Warm-up sets Attack on every seventh unit and the timed loops never clear it, so those units
    // keep attacking throughout the measurement.
    b.Transition("Attack", "Stand").IfFalse("Attack");
    b.AnyStateTransition("Bite").IfTrue("Bite");
    b.Transition("Bite", "Stand").IfFalse("Bite").ExitTime(1.f);
    b.AnyStateTransition("Die").IfLess("HP", 0.01f);
    b.Transition("Die", "AfterDie").ExitTime(1.f);
    b.Layer("Upper", 0.6f);
    // Both layers have a state called Rise; states and transitions belong to the layer opened
    // last, so the order of these calls matters.
    b.State("Rise", "rise_upper", 1.5f).Mark(6);
    b.State("Idle", "idle_upper", 1.f).Loop().Event(0.5f, "Breathe");
    b.Transition("Rise", "Idle").ExitTime(1.f);
    return b.Build();
}

// One generator with a fixed seed serves all units, so each run draws the same sequence. Drawing
// allocates nothing and leaves the allocation count untouched.
struct UnitInputs {
    std::mt19937 rng{12345};
    std::uniform_real_distribution<float> unit{0.f, 1.f};
    float Seed() { return unit(rng); }
};

// Spread the units over the states and phases a match shows at once.
void Warm(AnimationController& c, int i) {
    c.SetFloat(CurrentVelocity, i % 3 == 0 ? 0.f : 2.f);
    c.SetBool("Attack", i % 7 == 0);
    // Runs 100 to 196 frames, about 1.67 to 3.27 s, depending on the index. Unit 0 gets 100 and
    // unit 96 gets 196; unit 97 starts again at 100.
    for (int f = 0; f < i % 97 + 100; ++f) c.Advance(Frame);
}

void BM_Advance240Controllers(benchmark::State& state) {
    const auto asset = CreatureController();
    std::vector<std::unique_ptr<AnimationController>> controllers;
    long long events = 0;
    for (int i = 0; i < Units; ++i) {
        auto c = std::make_unique<AnimationController>(asset);
        c->SetEventSink([&events](std::string_view, const AnimEventArg&) { ++events; });
        Warm(*c, i);
        controllers.push_back(std::move(c));
    }
    UnitInputs in;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        for (auto& c : controllers) {
            // Keeps HP far above the 0.01 threshold, so the any-state transition to Die is not
            // taken.
            c->SetFloat(HP, 100.f);
            // Speeds spread from 0 to 2, so about one draw in twenty falls below 0.1 and sends a
            // moving unit back towards Stand.
            c->SetFloat(CurrentVelocity, 2.f * in.Seed());
            // No transition in this asset tests RandomSeed; the write is there as part of the
            // per-frame load.
            c->SetFloat(RandomSeed, in.Seed());
            c->Advance(Frame);
        }
    }
    const double frames = static_cast<double>(state.iterations());
    // An average over all iterations: 3 allocations in 1000 frames show as 0.003, so even a rare
    // one keeps the figure above zero.
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / frames;
    state.counters["events/frame"] = static_cast<double>(events) / frames;
    state.counters["units"] = Units;
}
BENCHMARK(BM_Advance240Controllers)->Unit(benchmark::kMicrosecond);

// The same frame through the engine: Animator components on scene objects, events delivered
// by SendMessage to a component that handles them.
class EventCounter : public Component {
public:
    explicit EventCounter(long long& count) {
        // These are all the event names CreatureController uses. An event added there under a new
        // name must be listed here too, or it goes uncounted.
        for (const char* name : {"Footstep", "DealDamage", "SendEventToTarget", "Breathe"}) {
            RegisterMessage(name, [&count](const MessageArg&) { ++count; });
        }
    }
};

void BM_AnimationSystem240Animators(benchmark::State& state) {
    Engine engine;
    engine.logger().SetEchoToStderr(false);
    const auto asset = CreatureController();
    long long events = 0;
    std::vector<Animator*> animators;
    for (int i = 0; i < Units; ++i) {
        SceneObject& o = engine.CreateObject("Unit");
        o.AddComponent<EventCounter>(events);
        animators.push_back(&o.AddComponent<Animator>(asset));
    }
    AnimationSystem& system = engine.Service<AnimationSystem>();
    for (int f = 0; f < 150; ++f) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            animators[i]->SetFloat(CurrentVelocity, i % 3 == 0 ? 0.f : 2.f);
            animators[i]->SetBool("Attack", i % 7 == 0);
        }
        // Steps alternate between 1/60 and 2/60 s, so the 150 warm-up frames cover 75 × 3/60 =
        // 3.75 s.
        system.OnStage(FrameStage::Animation, Frame * static_cast<float>(1 + f % 2));
    }
    UnitInputs in;
    // Discards the events of the warm-up, so that events/frame covers the measured frames alone.
    events = 0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        for (Animator* a : animators) {
            a->SetFloat(CurrentVelocity, 2.f * in.Seed());
            a->SetFloat(RandomSeed, in.Seed());
        }
        // Calls the animation stage directly, which keeps the engine's other per-frame work out of
        // the timing.
        system.OnStage(FrameStage::Animation, Frame);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / frames;
    state.counters["events/frame"] = static_cast<double>(events) / frames;
}
BENCHMARK(BM_AnimationSystem240Animators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
