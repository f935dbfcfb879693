// The physics of one match frame: a city of 400 static building boxes over 600 x 600 units and
// 240 units whose capsules move every frame (navigation moves them). Measures one physics stage
// and the queries the units make, and counts heap allocations per frame, which must stay at 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "support/AllocationCounter.h"

namespace {

using namespace horde;

constexpr int Units = 240;
constexpr int Buildings = 400;
constexpr float MapSize = 600.f;
constexpr float Frame = 1.f / 60.f;

/// How the units carry their capsules: on the unit's own object with a kinematic body, or on a
/// child object without a body (the pointer collider under a moving unit).
enum class UnitLayout { KinematicBody, ChildCollider };

struct City {
    explicit City(UnitLayout layout) : physics(engine.Service<PhysicsWorld>()) {
        engine.logger().SetEchoToStderr(false);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> footprint(8.f, 24.f), height(8.f, 60.f);
        const int building = engine.NameToLayer("Building");
        const int unit = engine.NameToLayer("Unit");
        SceneObject& ground = engine.CreateObject("Ground");
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>(glm::vec3(MapSize, 1.f, MapSize));
        // 20 x 20 blocks, each building somewhere inside its 30-unit block.
        const int side = 20;
        const float block = MapSize / side;
        for (int i = 0; i < Buildings; ++i) {
            SceneObject& b = engine.CreateObject("Building");
            b.SetLayer(building);
            const glm::vec3 size(footprint(rng), height(rng), footprint(rng));
            const int column = i % side, row = i / side;
            const float x = -MapSize / 2 + block * (static_cast<float>(column) + 0.5f);
            const float z = -MapSize / 2 + block * (static_cast<float>(row) + 0.5f);
            b.transform().SetPosition({x, size.y / 2.f, z});
            b.AddComponent<BoxCollider>(size);
        }
        // Units walk circles in the streets between the blocks.
        std::uniform_real_distribution<float> anywhere(-MapSize / 2 + 20.f, MapSize / 2 - 20.f), phase(0.f, 6.28f);
        for (int i = 0; i < Units; ++i) {
            SceneObject& u = engine.CreateObject("Unit");
            u.SetLayer(unit);
            centres.push_back({anywhere(rng), 0.f, anywhere(rng)});
            phases.push_back(phase(rng));
            u.transform().SetPosition(centres.back());
            if (layout == UnitLayout::KinematicBody) {
                u.AddComponent<Rigidbody>().SetIsKinematic(true);
                u.AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.f, 0.9f, 0.f));
            } else {
                u.AddComponent<Rigidbody>().SetIsKinematic(true);  // the model's body carries no collider
                SceneObject& pointer = engine.CreateObject("Pointer", &u.transform());
                pointer.SetLayer(unit);
                pointer.AddComponent<CapsuleCollider>().SetCenter({0.f, 1.f, 0.f});
            }
            units.push_back(&u);
        }
        mask = LayerMask::GetMask(engine, {"Building", "Unit"});
        for (int f = 0; f < 10; ++f) Move(), physics.OnStage(FrameStage::Physics, Frame);  // warm Bullet's caches
    }

    void Move() {
        time += Frame;
        for (int i = 0; i < Units; ++i) {
            const float a = phases[static_cast<std::size_t>(i)] + time * 0.4f;
            units[static_cast<std::size_t>(i)]->transform().SetPositionAndRotation(
                centres[static_cast<std::size_t>(i)] + glm::vec3(std::cos(a), 0.f, std::sin(a)) * 8.f,
                glm::angleAxis(a, glm::vec3(0, 1, 0)));
        }
    }

    Engine engine;
    PhysicsWorld& physics;
    std::vector<SceneObject*> units;
    std::vector<glm::vec3> centres;
    std::vector<float> phases;
    float time = 0.f;
    int mask = 0;
};

void Report(benchmark::State& state, long long allocationsBefore) {
    state.counters["allocs/frame"] =
        static_cast<double>(bench::Allocations() - allocationsBefore) / static_cast<double>(state.iterations());
}

// One physics stage after all 240 units moved; the moves themselves are outside the timing.
void BM_PhysicsStage(benchmark::State& state) {
    City city(static_cast<UnitLayout>(state.range(0)));
    const long long before = bench::Allocations();
    for (auto _ : state) {
        state.PauseTiming();
        city.Move();
        state.ResumeTiming();
        city.physics.OnStage(FrameStage::Physics, Frame);
    }
    Report(state, before);
    state.counters["objects"] = city.physics.objectCount();
}
BENCHMARK(BM_PhysicsStage)->Arg(0)->Arg(1)->ArgName("childCollider")->Unit(benchmark::kMicrosecond);

// Each unit looks for what is around it: a sphere of 3 units on buildings and units.
void BM_OverlapSphere240(benchmark::State& state) {
    City city(UnitLayout::KinematicBody);
    Collider* found[32];
    long long total = 0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        for (SceneObject* u : city.units) {
            total += city.physics.OverlapSphereNonAlloc(u->transform().position(), 3.f, found, 32, city.mask);
        }
        benchmark::DoNotOptimize(found);
    }
    Report(state, before);
    state.counters["found/query"] = static_cast<double>(total) / static_cast<double>(state.iterations() * Units);
}
BENCHMARK(BM_OverlapSphere240)->Unit(benchmark::kMicrosecond);

// A camera-to-unit ray through the city for each unit, 10 hits at most, as the view check casts.
void BM_Raycast240(benchmark::State& state) {
    City city(UnitLayout::KinematicBody);
    RaycastHit hits[10];
    const int buildings = LayerMask::GetMask(city.engine, {"Building"});
    long long total = 0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        for (SceneObject* u : city.units) {
            const glm::vec3 target = u->transform().position();
            const glm::vec3 camera = target + glm::vec3(0.f, 12.f, -14.f);
            const glm::vec3 d = target - camera;
            total += city.physics.RaycastNonAlloc(camera, d, hits, 10, glm::length(d), buildings);
        }
        benchmark::DoNotOptimize(hits);
    }
    Report(state, before);
    state.counters["hits/ray"] = static_cast<double>(total) / static_cast<double>(state.iterations() * Units);
}
BENCHMARK(BM_Raycast240)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
