/*
 * Queries a navigation mesh of a small yard, where a wall with one gap parts west from east and a
 * rooftop and an island are cut off. The suite builds the mesh once and asks it for nearest
 * points, paths and reachable places. ComputeReachable leaves its result in the mesh, and
 * SampleReachable then answers for the latest anchor and mask. The file tests save that mesh and
 * load it, whole or damaged, into meshes of their own. The last test gives Build geometry that it
 * must refuse.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/nav/NavTestMap.h"

namespace horde {
namespace {

using namespace navtest;

// The mesh is shared by all tests of the suite, so one that needs reachability has to flood from
// its own anchor first and cannot count on what an earlier test left.
class NavMeshYard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mesh = new NavMesh();
        const Status built = mesh->Build(YardGeometry(), YardSettings());
        ASSERT_TRUE(built.ok()) << built.error();
    }
    static void TearDownTestSuite() {
        delete mesh;
        mesh = nullptr;
    }
    static NavMesh* mesh;
};
NavMesh* NavMeshYard::mesh = nullptr;

TEST_F(NavMeshYard, SamplesNearestPointWithinRadiusOnMaskedAreas) {
    struct Case {
        glm::vec3 point;
        float radius;
        NavAreaMask mask;
        bool hit;
        glm::vec3 expected;  // when hit; x and z checked, y is the floor
        const char* why;
    };
    // Several rows come in pairs that differ only in radius or mask. The point inside the wall is
    // 0.9 from the nearest floor, so 0.5 misses and 1.5 finds it at x = 9.1.
    const Case cases[] = {
        {{5.f, 1.f, 5.f}, 2.f, NavAllAreas, true, {5.f, 0.f, 5.f}, "a metre above the floor"},
        {{5.f, 1.f, 5.f}, 0.5f, NavAllAreas, false, {}, "the floor is farther than the radius"},
        {{10.f, 0.f, 8.f}, 0.5f, NavAllAreas, false, {}, "inside the wall, the floor starts 0.9 away"},
        {{10.f, 0.f, 8.f}, 1.5f, NavAllAreas, true, {9.1f, 0.f, 8.f}, "clear of the wall by the agent radius"},
        {{10.f, 0.f, 18.f}, 0.5f, NavAllAreas, true, {10.f, 0.f, 18.f}, "on the gap's area 2"},
        {{10.f, 0.f, 18.f}, 1.5f, 1u, false, {}, "area 1 only: the nearest area-1 floor is 2 away"},
        {{5.f, 3.2f, 13.f}, 0.5f, NavAllAreas, true, {5.f, 3.f, 13.f}, "the rooftop"},
        {{5.f, 0.f, 13.f}, 0.5f, NavAllAreas, false, {}, "inside the house, whose floor is solid"},
        {FarAway, 5.f, NavAllAreas, false, {}, "nowhere near the mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<NavHit> hit = mesh->SamplePosition(c.point, c.radius, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit);
        // A miss carries no position, so there is nothing more to compare.
        if (!hit) continue;
        EXPECT_NEAR(hit->position.x, c.expected.x, 0.15f);
        EXPECT_NEAR(hit->position.z, c.expected.z, 0.15f);
        EXPECT_NEAR(hit->position.y, c.expected.y, 0.15f);
        // The distance is measured in space, not along the ground: a point one metre up is about 1
        // away from the floor below it. That is why the same point misses with a radius of 0.5.
        EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-4f);
        EXPECT_LE(hit->distance, c.radius);
    }
}

TEST_F(NavMeshYard, PathsAreCompletePartialOrInvalid) {
    struct Case {
        glm::vec3 from, to;
        NavAreaMask mask;
        NavPathStatus status;
        float closestApproach;  // partial: how near the target the reachable floor comes
        const char* why;
    };
    // Partial and Invalid differ in what is wrong: Partial has both ends on the mesh but no way
    // between them, while Invalid has an end that is not on the mesh at all.
    const Case cases[] = {
        {WestStart, EastGoal, NavAllAreas, NavPathStatus::Complete, 0.f, "round the wall through the gap"},
        {WestStart, EastGoal, 1u, NavPathStatus::Partial, 8.9f, "area 1 only: stuck at the wall's west face"},
        {WestStart, IslandPoint, NavAllAreas, NavPathStatus::Partial, 7.4f, "the island: ends at the yard's east edge"},
        {WestStart, RoofPoint, NavAllAreas, NavPathStatus::Partial, 3.84f, "the roof: ends at the foot of the house"},
        {FarAway, EastGoal, NavAllAreas, NavPathStatus::Invalid, 0.f, "the start is off the mesh"},
        {WestStart, FarAway, NavAllAreas, NavPathStatus::Invalid, 0.f, "the target is off the mesh"},
    };
    NavPath path;  // reused across queries, as callers do
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const bool found = mesh->CalculatePath(c.from, c.to, c.mask, path);
        // A partial path counts as found, so the return value alone does not say that the target
        // can be reached.
        EXPECT_EQ(found, c.status != NavPathStatus::Invalid);
        ASSERT_EQ(path.status(), c.status);
        const auto& corners = path.corners();
        if (c.status == NavPathStatus::Invalid) {
            // The path still held corners from the row before, so this shows that a failed query
            // clears them.
            EXPECT_TRUE(corners.empty());
            continue;
        }
        ASSERT_GE(corners.size(), 2u);
        // The first corner is the start moved onto the mesh, so it may differ slightly from the
        // point asked for.
        EXPECT_NEAR(glm::distance(corners.front(), c.from), 0.f, 0.2f);
        // Checks each stretch between neighbouring corners, since corners that are all on open
        // floor can still be joined by a line through the wall.
        for (std::size_t i = 1; i < corners.size(); ++i) EXPECT_FALSE(CrossesWall(corners[i - 1], corners[i]));
        if (c.status == NavPathStatus::Complete) {
            EXPECT_NEAR(glm::distance(corners.back(), c.to), 0.f, 0.2f);
            EXPECT_GT(path.length(), 28.f);  // the straight line is 16; the way via z = 16 is ~31
        } else {
            const float gap = glm::distance(corners.back(), c.to);
            // The window is wider upwards, as the path may end a little short of the best point.
            // For 8.9 it runs from 8.6 to 9.4.
            EXPECT_GT(gap, c.closestApproach - 0.3f);
            EXPECT_LT(gap, c.closestApproach + 0.5f);
        }
    }
}

TEST_F(NavMeshYard, ReachabilityFromAnchorFollowsConnectionsAndAreas) {
    struct Case {
        glm::vec3 point;
        bool allAreas;     // anchor flooded over every area
        bool areaOneOnly;  // anchor flooded over area 1
        const char* why;
    };
    const Case cases[] = {
        {{6.f, 0.f, 18.f}, true, true, "the anchor's own half"},
        {{10.f, 0.f, 18.f}, true, false, "the gap, area 2"},
        {{16.f, 0.f, 6.f}, true, false, "the east half, only through the gap"},
        {IslandPoint, false, false, "the island"},
        {RoofPoint, false, false, "the rooftop"},
        {FarAway, false, false, "off the mesh"},
    };
    // The second flood replaces the first on the same mesh. The gap at x = 10, z = 18 is reachable
    // in the first round and must not be in the second, so nothing of the old result may remain.
    for (bool areaOne : {false, true}) {
        // Asserted, because the samples below mean nothing unless this flood worked.
        ASSERT_TRUE(mesh->ComputeReachable(WestStart, areaOne ? 1u : NavAllAreas));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (areaOne ? " (area 1)" : " (all areas)"));
            const std::optional<NavHit> hit = mesh->SampleReachable(c.point, 0.5f);
            EXPECT_EQ(hit.has_value(), areaOne ? c.areaOneOnly : c.allAreas);
            if (hit) {
                EXPECT_LE(hit->distance, 0.5f);
            }
        }
    }
    // An anchor off the mesh has no floor to start from.
    EXPECT_FALSE(mesh->ComputeReachable(FarAway));
}

// A file that cannot be opened gives an empty vector and no error, so the caller checks the size.
std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Truncates first, so a short case does not keep the tail of a longer one written before it. The
// stream closes on return, which puts the bytes in the file before Load reads it.
void WriteAll(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(NavMeshYard, SavedMeshLoadsBackAndAnswersTheSame) {
    // The process id keeps test runs going on at the same time from writing to each other's file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("horde_nav_roundtrip-" + std::to_string(::getpid()) + ".bin"))
            .string();
    ASSERT_TRUE(mesh->Save(file).ok());
    NavMesh loaded;
    const Status s = loaded.Load(file);
    ASSERT_TRUE(s.ok()) << s.error();
    // Removed before the comparisons, so the answers below come from what Load took into memory.
    std::remove(file.c_str());

    EXPECT_EQ(loaded.tileCount(), mesh->tileCount());
    EXPECT_EQ(loaded.polygonCount(), mesh->polygonCount());
    // The settings travel in the file along with the tiles.
    EXPECT_EQ(loaded.settings().tileSize, YardSettings().tileSize);
    NavPath a, b;
    ASSERT_TRUE(mesh->CalculatePath(WestStart, EastGoal, a));
    ASSERT_TRUE(loaded.CalculatePath(WestStart, EastGoal, b));
    ASSERT_EQ(a.corners().size(), b.corners().size());
    // Compared exactly and not within a tolerance: the same mesh data and the same query should
    // lead to the same floats.
    for (std::size_t i = 0; i < a.corners().size(); ++i) EXPECT_EQ(a.corners()[i], b.corners()[i]);
    // The loaded mesh floods for itself, which tests the connections between its polygons as well
    // as their shapes.
    ASSERT_TRUE(loaded.ComputeReachable(WestStart));
    EXPECT_FALSE(loaded.IsReachableFromAnchor(IslandPoint, 0.5f));
}

TEST_F(NavMeshYard, DamagedFilesAreRejectedAndLeaveTheMeshEmpty) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("horde_nav_damaged-" + std::to_string(::getpid()) + ".bin"))
            .string();
    ASSERT_TRUE(mesh->Save(file).ok());
    const std::vector<char> good = ReadAll(file);
    // Large enough that cutting at the middle, or flipping a bit there, lands well inside the
    // data.
    ASSERT_GT(good.size(), 1000u);

    struct Case {
        std::vector<char> bytes;
        const char* why;
    };
    std::vector<char> flipped = good;
    // Changes a single bit and leaves the length alone, so a size check would not notice it.
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<char> badMagic = good;
    badMagic[0] = 'X';
    std::vector<char> newer = good;
    // The version byte follows the four bytes of the magic; all else stays valid, so only the
    // version can cause the refusal.
    newer[4] = 99;  // format version
    const Case cases[] = {
        {std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "cut in half"},
        {std::vector<char>(good.begin(), good.end() - 1), "last byte missing"},
        {std::vector<char>(good.begin(), good.begin() + 3), "shorter than the magic"},
        {{}, "empty"},
        {flipped, "one bit flipped inside a tile"},
        {badMagic, "not a navigation mesh"},
        {newer, "a format version we do not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All cases reuse one path, so the name looked for in the error message is the same
        // throughout.
        WriteAll(file, c.bytes);
        NavMesh loaded;
        const Status s = loaded.Load(file);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.error().find(file), std::string::npos);  // the message names the file
        EXPECT_FALSE(loaded.isBuilt());
        // After a failed load a query finds nothing, instead of answering from the part that was
        // read.
        EXPECT_FALSE(loaded.SamplePosition(WestStart, 1.f).has_value());
    }
    std::remove(file.c_str());
    NavMesh missing;
    // The file was removed just above, so this is the case of a path that does not exist.
    EXPECT_FALSE(missing.Load(file).ok());
}

TEST(NavMesh, BuildRejectsBadGeometry) {
    struct Case {
        NavGeometry geometry;
        const char* why;
    };
    NavGeometry badArea;
    badArea.AddFloor({0.f, 0.f}, {10.f, 10.f}, 0.f, 17);
    NavGeometry badIndex;
    badIndex.AddFloor({0.f, 0.f}, {10.f, 10.f}, 0.f, 1);
    // The floor is sound until this line; a single index now points past its few vertices.
    badIndex.indices[2] = 99;
    NavGeometry roofOnly;
    // Area 0 marks surface nobody walks on, so this geometry is well formed but leaves no floor to
    // build.
    roofOnly.AddFloor({0.f, 0.f}, {10.f, 10.f}, 0.f, 0);
    NavGeometry ceiling;  // wound downwards: a ceiling, not a floor
    // The edges (10, 0, 0) and (10, 0, 10) have a cross product of (0, -100, 0), so the triangle
    // faces down although its area is walkable.
    ceiling.AddTriangle({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, {10.f, 0.f, 10.f}, 1);
    const Case cases[] = {
        {NavGeometry{}, "no triangles"},
        {badArea, "area past the last maskable one"},
        {badIndex, "index past the vertices"},
        {roofOnly, "nothing walkable"},
        {ceiling, "faces down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new mesh for each case, so isBuilt cannot be answered from an earlier one.
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(c.geometry).ok());
        EXPECT_FALSE(mesh.isBuilt());
    }
}

}  // namespace
}  // namespace horde
