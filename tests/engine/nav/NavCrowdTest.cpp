/*
 * Moves a NavCrowd by hand over the yard's mesh and checks how agents walk, stop, warp, take over
 * paths and avoid each other. The mesh is built once for the suite, while each test gets a new
 * crowd on it, so no agents carry over. A test adds an agent, gives it a destination or path, then
 * calls Update until hasPath turns false. After that it compares where the agent rests with where
 * it should, allowing a small tolerance.
 */
#include "engine/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/nav/NavTestMap.h"

namespace horde {
namespace {

using namespace navtest;

// Thirty updates make a second, so the loops of 30 and 60 below stand for one and two seconds.
constexpr float Dt = 1.f / 30.f;

/// Distance on the ground plane: the mesh surface sits up to a voxel above the floor triangles.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

class NavCrowdYard : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Assigned before the build is checked, so TearDownTestSuite has the object to delete even
        // when the build fails.
        mesh = new NavMesh();
        const Status built = mesh->Build(YardGeometry(), YardSettings());
        ASSERT_TRUE(built.ok()) << built.error();
    }
    static void TearDownTestSuite() {
        delete mesh;
        mesh = nullptr;
    }
    void SetUp() override { crowd = std::make_unique<NavCrowd>(*mesh); }
    // Lets go of the crowd after each test, and so before the suite deletes the mesh it was made
    // on.
    void TearDown() override { crowd.reset(); }

    /// Steps until the agent has no path left (or `seconds` pass); false if it never arrived.
    bool WalkUntilArrived(NavAgentId id, float seconds, bool* touchedWall = nullptr) {
        // An agent with no path counts as arrived after the first update, so callers assert
        // SetDestination or SetPath beforehand. The flag is only ever set to true; the caller has
        // to start it at false.
        for (int frame = 0; frame < static_cast<int>(seconds / Dt); ++frame) {
            crowd->Update(Dt);
            // Looked at after each update, since a path that ends in the right place could still
            // have cut through the wall on the way.
            const glm::vec3 p = crowd->position(id);
            // The centre keeps the agent's radius (0.4) off the wall; allow a little slack.
            if (touchedWall && p.x > 9.2f && p.x < 10.8f && p.z < 15.8f) *touchedWall = true;
            if (!crowd->hasPath(id)) return true;
        }
        return false;
    }

    static NavMesh* mesh;
    std::unique_ptr<NavCrowd> crowd;
};
NavMesh* NavCrowdYard::mesh = nullptr;

TEST_F(NavCrowdYard, AgentWalksRoundTheWallAndStopsAtItsStoppingDistance) {
    struct Case {
        glm::vec3 target;
        NavAreaMask mask;
        float stoppingDistance;
        NavPathStatus status;
        float endGap;  // straight-line distance from the target where the agent comes to rest
        float tolerance;
        const char* why;
    };
    // The Partial rows are walked too: the agent goes as far as it can and rests at a known gap
    // from the target. Mask 1u admits area 1 alone, which closes the gap in the wall, as that is
    // area 2.
    const Case cases[] = {
        {EastGoal, NavAllAreas, 0.f, NavPathStatus::Complete, 0.f, 0.1f, "on the point"},
        {EastGoal, NavAllAreas, 1.5f, NavPathStatus::Complete, 1.5f, 0.1f, "short by the stopping distance"},
        {EastGoal, 1u, 0.f, NavPathStatus::Partial, 9.f, 0.3f, "area 1 only: as near as the west half gets"},
        {IslandPoint, NavAllAreas, 0.f, NavPathStatus::Partial, 7.7f, 0.3f, "unreachable island: the east edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NavAgentParams params;
        params.areaMask = c.mask;
        params.stoppingDistance = c.stoppingDistance;
        const NavAgentId id = crowd->AddAgent(WestStart, params);
        ASSERT_NE(id, NavNoAgent);
        ASSERT_TRUE(crowd->isOnNavMesh(id));
        ASSERT_TRUE(crowd->SetDestination(id, c.target));
        EXPECT_TRUE(crowd->hasPath(id));
        EXPECT_FALSE(crowd->pathPending(id));  // searched at once, walked this frame
        // Status and distance are read before any Update, so SetDestination must have done the
        // search itself.
        EXPECT_EQ(crowd->pathStatus(id), c.status);
        // Holds for every row: even the shortest walk, from x = 2 to the wall's west side at about
        // 9.1, is some 7 units.
        EXPECT_GT(crowd->remainingDistance(id), 6.5f);

        crowd->Update(Dt);
        EXPECT_GT(glm::length(crowd->velocity(id)), 0.f);
        bool touchedWall = false;
        ASSERT_TRUE(WalkUntilArrived(id, 40.f, &touchedWall));
        EXPECT_FALSE(touchedWall);
        const glm::vec3 rest = crowd->position(id);
        EXPECT_NEAR(Flat(rest, c.target), c.endGap, c.tolerance);

        // Arrived means standing: it brakes inside its acceleration and stays put.
        for (int i = 0; i < 60; ++i) crowd->Update(Dt);
        EXPECT_LT(glm::distance(crowd->position(id), rest), 0.1f);
        EXPECT_LT(glm::length(crowd->velocity(id)), 0.05f);
        // The rows share one crowd. An agent left standing could get in the way of the next one
        // and would spoil the final count of 0.
        crowd->RemoveAgent(id);
    }
    EXPECT_EQ(crowd->agentCount(), 0);
}

TEST_F(NavCrowdYard, StoppedAgentKeepsItsPathAndWalksOnWhenResumed) {
    const NavAgentId id = crowd->AddAgent(WestStart, NavAgentParams{});
    ASSERT_TRUE(crowd->SetDestination(id, EastGoal));
    for (int i = 0; i < 30; ++i) crowd->Update(Dt);
    crowd->SetStopped(id, true);
    for (int i = 0; i < 30; ++i) crowd->Update(Dt);  // braking from 3.5 at 8 takes under 0.5 s
    // Taken once the braking is over, so the tight limit of 0.01 measures drift while standing and
    // not the stopping distance.
    const glm::vec3 held = crowd->position(id);
    for (int i = 0; i < 60; ++i) crowd->Update(Dt);
    EXPECT_LT(glm::distance(crowd->position(id), held), 0.01f);
    EXPECT_TRUE(crowd->isStopped(id));
    EXPECT_TRUE(crowd->hasPath(id));

    crowd->SetStopped(id, false);
    // Walks on with no new SetDestination, which works because stopping kept the path.
    ASSERT_TRUE(WalkUntilArrived(id, 40.f));
    EXPECT_LT(Flat(crowd->position(id), EastGoal), 0.1f);
}

TEST_F(NavCrowdYard, WarpPlacesAnAgentOnTheMeshOrRefuses) {
    // A point off the mesh still yields a valid id. The agent exists but cannot take a destination
    // until a warp puts it on the mesh, so the id alone does not show that it can walk.
    const NavAgentId id = crowd->AddAgent(FarAway, NavAgentParams{});
    ASSERT_NE(id, NavNoAgent);
    EXPECT_FALSE(crowd->isOnNavMesh(id));
    EXPECT_FALSE(crowd->SetDestination(id, EastGoal));

    // A refused warp changes nothing: the agent stays off the mesh and can be warped again.
    EXPECT_FALSE(crowd->Warp(id, FarAway + glm::vec3(1.f, 0.f, 0.f)));
    EXPECT_FALSE(crowd->isOnNavMesh(id));
    ASSERT_TRUE(crowd->Warp(id, glm::vec3(2.f, 0.5f, 2.f)));
    EXPECT_TRUE(crowd->isOnNavMesh(id));
    EXPECT_LT(Flat(crowd->position(id), WestStart), 0.05f);

    // A warp mid-walk drops the path where the agent lands.
    ASSERT_TRUE(crowd->SetDestination(id, EastGoal));
    crowd->Update(Dt);
    ASSERT_TRUE(crowd->Warp(id, {16.f, 0.f, 18.f}));
    EXPECT_FALSE(crowd->hasPath(id));
    // A second of updates shows that nothing of the old path pulls the agent away from where it
    // landed.
    for (int i = 0; i < 30; ++i) crowd->Update(Dt);
    EXPECT_LT(Flat(crowd->position(id), glm::vec3(16.f, 0.f, 18.f)), 0.05f);
}

TEST_F(NavCrowdYard, PathFromElsewhereIsSearchedAgainTowardsItsEnd) {
    NavPath path;
    // This path starts at z = 18 while the agent stands near z = 2, so its corners do not fit the
    // agent and only its end is of use.
    ASSERT_TRUE(mesh->CalculatePath({2.f, 0.f, 18.f}, EastGoal, path));
    const NavAgentId id = crowd->AddAgent(WestStart, NavAgentParams{});
    ASSERT_TRUE(crowd->SetPath(id, path));
    EXPECT_TRUE(crowd->hasPath(id));
    // Unlike SetDestination, the new search is still to come here. hasPath is already true
    // meanwhile, which keeps the walk from ending before it starts.
    EXPECT_TRUE(crowd->pathPending(id));
    ASSERT_TRUE(WalkUntilArrived(id, 40.f));
    EXPECT_LT(Flat(crowd->position(id), EastGoal), 0.1f);

    // A path that was never calculated leads nowhere, so it is refused.
    NavPath invalid;
    EXPECT_FALSE(crowd->SetPath(id, invalid));
}

TEST_F(NavCrowdYard, AgentsSteerRoundEachOther) {
    // Two agents swap ends of the same line across the open west half.
    for (NavAvoidance quality : {NavAvoidance::Low, NavAvoidance::High}) {
        SCOPED_TRACE(static_cast<int>(quality));
        // A crowd for each quality, so the pair from the first round is not in the way of the
        // second.
        NavCrowd local(*mesh);
        NavAgentParams params;
        params.avoidance = quality;
        // 5.5 units apart on the same z, each heading for the other's start, so without steering
        // they would meet head-on.
        const glm::vec3 a{1.5f, 0.f, 6.f}, b{7.f, 0.f, 6.f};
        const NavAgentId first = local.AddAgent(a, params);
        const NavAgentId second = local.AddAgent(b, params);
        ASSERT_TRUE(local.SetDestination(first, b));
        ASSERT_TRUE(local.SetDestination(second, a));
        float closest = 1e9f;
        // Ends early once both have arrived and gives up after 300 updates, or 10 seconds. The
        // hasPath checks below tell the two apart.
        for (int i = 0; i < 300 && (local.hasPath(first) || local.hasPath(second)); ++i) {
            local.Update(Dt);
            closest = std::min(closest, glm::distance(local.position(first), local.position(second)));
        }
        EXPECT_FALSE(local.hasPath(first));
        EXPECT_FALSE(local.hasPath(second));
        EXPECT_GT(closest, 0.6f);  // two radii are 0.8; brushing shoulders is fine, passing through is not
    }
}

TEST_F(NavCrowdYard, HoldsAFullMatchOfAgents) {
    NavAgentParams params;
    params.radius = 0.3f;
    int added = 0;
    for (int i = 0; i < 300; ++i) {
        // 15 columns by 20 rows. The last agent, i = 299, stands at x = 7.8, z = 17.9, still in
        // the west half. Columns are 0.5 apart, less than two radii of 0.3, so neighbours overlap
        // and adding must allow for that.
        const int column = i % 15, row = i / 15;
        const glm::vec3 p{0.8f + static_cast<float>(column) * 0.5f, 0.f, 0.8f + static_cast<float>(row) * 0.9f};
        if (crowd->AddAgent(p, params) != NavNoAgent) ++added;
    }
    EXPECT_EQ(added, 300);
    EXPECT_GE(crowd->maxAgents(), 300);
    // Nothing is checked afterwards: getting through an update with 300 overlapping agents is the
    // test.
    crowd->Update(Dt);
}

}  // namespace
}  // namespace horde
