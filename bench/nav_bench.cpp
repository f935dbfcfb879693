// Navigation costs on a city-sized grid: building the mesh, stepping a full match's crowd,
// path searches and the reachable-point samples that place the first wave of humans.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace {

using namespace horde;

constexpr float Half = 300.f;       // the map runs from -300 to 300 in x and z
constexpr float BlockPitch = 30.f;  // one block and one street
constexpr float Street = 10.f;

/// A 600 x 600 ground with a grid of 20 x 20 blocks of buildings, every fourth block split
/// into two houses with a lane between, and a few walkable rooftops that no street reaches.
NavGeometry CityGeometry() {
    NavGeometry g;
    g.AddFloor({-Half, -Half}, {Half, Half}, 0.f, 1);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> height(6.f, 24.f);
    int block = 0;
    for (float x = -Half + Street; x + BlockPitch - Street <= Half; x += BlockPitch) {
        for (float z = -Half + Street; z + BlockPitch - Street <= Half; z += BlockPitch, ++block) {
            const float size = BlockPitch - Street;
            const std::uint8_t roof = block % 7 == 0 ? 1 : 0;
            if (block % 4 == 0) {
                g.AddBox({x, 0.f, z}, {x + size * 0.4f, height(rng), z + size}, roof);
                g.AddBox({x + size * 0.6f, 0.f, z}, {x + size, height(rng), z + size}, 0);
            } else {
                g.AddBox({x, 0.f, z}, {x + size, height(rng), z + size}, roof);
            }
        }
    }
    return g;
}

/// A street point: the centre line of a street running in x or z.
glm::vec3 RandomStreetPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> along(-Half + 2.f, Half - 2.f);
    std::uniform_int_distribution<int> line(0, static_cast<int>(2.f * Half / BlockPitch) - 1);
    const float across = -Half + Street * 0.5f + static_cast<float>(line(rng)) * BlockPitch;
    return (rng() & 1) ? glm::vec3(across, 0.f, along(rng)) : glm::vec3(along(rng), 0.f, across);
}

NavMesh& City() {
    static std::unique_ptr<NavMesh> mesh = [] {
        auto m = std::make_unique<NavMesh>();
        const Status s = m->Build(CityGeometry());
        if (!s) std::fprintf(stderr, "city build failed: %s\n", s.error().c_str());
        return m;
    }();
    return *mesh;
}

void BM_BuildCityMesh(benchmark::State& state) {
    const NavGeometry geometry = CityGeometry();
    for (auto _ : state) {
        NavMesh mesh;
        const Status s = mesh.Build(geometry);
        if (!s) state.SkipWithError(s.error().c_str());
        state.counters["tiles"] = mesh.tileCount();
        state.counters["polygons"] = mesh.polygonCount();
    }
}
BENCHMARK(BM_BuildCityMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCityMesh(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() / "horde_nav_bench_city.bin").string();
    if (!City().Save(file)) state.SkipWithError("save failed");
    for (auto _ : state) {
        NavMesh mesh;
        if (!mesh.Load(file)) state.SkipWithError("load failed");
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_LoadCityMesh)->Unit(benchmark::kMillisecond);

/// 240 agents (a full match) walking 30-unit errands on the streets, new errands as they arrive.
/// Arg: avoidance grade (0 none ... 4 high).
void BM_CrowdUpdate240(benchmark::State& state) {
    NavMesh& mesh = City();
    NavCrowd crowd(mesh);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> errand(-30.f, 30.f);
    NavAgentParams params;
    params.avoidance = static_cast<NavAvoidance>(state.range(0));
    std::vector<NavAgentId> ids;
    while (ids.size() < 240) {
        const NavAgentId id = crowd.AddAgent(RandomStreetPoint(rng), params);
        if (id != NavNoAgent && crowd.isOnNavMesh(id)) ids.push_back(id);
    }
    // Agents bunch up on shared streets over time: warm the crowd before measuring.
    auto retarget = [&] {
        for (NavAgentId id : ids) {
            if (crowd.hasPath(id)) continue;
            const glm::vec3 p = crowd.position(id);
            crowd.SetDestination(id, p + glm::vec3(errand(rng), 0.f, errand(rng)));
        }
    };
    for (int i = 0; i < 120; ++i) {
        retarget();
        crowd.Update(1.f / 60.f);
    }
    for (auto _ : state) {
        crowd.Update(1.f / 60.f);
        state.PauseTiming();
        retarget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdUpdate240)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

/// The match's worst case for avoidance: ten bosses on errands, each trailed by a horde of 23
/// that re-targets its follow points every 0.15 s, so everyone has close neighbours.
/// Arg: avoidance grade of the hordes (0 none ... 4 high).
void BM_CrowdUpdateHordes(benchmark::State& state) {
    NavMesh& mesh = City();
    NavCrowd crowd(mesh);
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> errand(-30.f, 30.f), spread(-3.f, 3.f);
    NavAgentParams bossParams, minionParams;
    minionParams.avoidance = static_cast<NavAvoidance>(state.range(0));
    minionParams.stoppingDistance = 1.f;
    std::vector<NavAgentId> bosses;
    std::vector<std::vector<NavAgentId>> hordes;
    while (bosses.size() < 10) {
        const glm::vec3 at = RandomStreetPoint(rng);
        const NavAgentId boss = crowd.AddAgent(at, bossParams);
        if (boss == NavNoAgent || !crowd.isOnNavMesh(boss)) continue;
        bosses.push_back(boss);
        hordes.emplace_back();
        while (hordes.back().size() < 23) {
            const NavAgentId m = crowd.AddAgent(at + glm::vec3(spread(rng), 0.f, spread(rng)), minionParams);
            if (m != NavNoAgent) hordes.back().push_back(m);
        }
    }
    int frame = 0;
    auto think = [&] {
        for (std::size_t b = 0; b < bosses.size(); ++b) {
            if (!crowd.hasPath(bosses[b])) {
                crowd.SetDestination(bosses[b], crowd.position(bosses[b]) + glm::vec3(errand(rng), 0.f, errand(rng)));
            }
            if (frame % 9 != static_cast<int>(b % 9)) continue;  // each horde thinks every 0.15 s
            const glm::vec3 lead = crowd.position(bosses[b]);
            for (NavAgentId m : hordes[b]) crowd.SetDestination(m, lead + glm::vec3(spread(rng), 0.f, spread(rng)));
        }
        ++frame;
    };
    for (int i = 0; i < 240; ++i) {
        think();
        crowd.Update(1.f / 60.f);
    }
    for (auto _ : state) {
        crowd.Update(1.f / 60.f);
        state.PauseTiming();
        think();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdUpdateHordes)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

/// One SetDestination: the path search and hand-over, as units re-target every few passes.
void BM_SetDestination30(benchmark::State& state) {
    NavMesh& mesh = City();
    NavCrowd crowd(mesh);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> errand(-30.f, 30.f);
    NavAgentId id = NavNoAgent;
    while (id == NavNoAgent || !crowd.isOnNavMesh(id)) id = crowd.AddAgent(RandomStreetPoint(rng), NavAgentParams{});
    for (auto _ : state) {
        const glm::vec3 p = crowd.position(id);
        benchmark::DoNotOptimize(crowd.SetDestination(id, p + glm::vec3(errand(rng), 0.f, errand(rng))));
    }
}
BENCHMARK(BM_SetDestination30)->Unit(benchmark::kMicrosecond);

void BM_CalculatePathAcrossCity(benchmark::State& state) {
    NavMesh& mesh = City();
    std::mt19937 rng(3);
    NavPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.CalculatePath(RandomStreetPoint(rng), RandomStreetPoint(rng), path));
    }
}
BENCHMARK(BM_CalculatePathAcrossCity)->Unit(benchmark::kMicrosecond);

/// Placing the first wave: 230 random points, each sampled and checked against the anchor.
void BM_Place230Humans(benchmark::State& state) {
    NavMesh& mesh = City();
    mesh.ComputeReachable({-Half + Street * 0.5f, 0.f, 0.f}, 1u);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> coord(-Half, Half);
    for (auto _ : state) {
        int placed = 0;
        while (placed < 230) {
            if (mesh.SampleReachable({coord(rng), 0.f, coord(rng)}, 0.5f)) ++placed;
        }
        benchmark::DoNotOptimize(placed);
    }
}
BENCHMARK(BM_Place230Humans)->Unit(benchmark::kMicrosecond);

void BM_ComputeReachableCity(benchmark::State& state) {
    NavMesh& mesh = City();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.ComputeReachable({-Half + Street * 0.5f, 0.f, 0.f}, 1u));
}
BENCHMARK(BM_ComputeReachableCity)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
