/*
 * Checks that one NavWorld can hold several walkable layers over the same ground, each with its
 * own mesh and crowd. The fixture builds the walled yard on the main layer and an open field on a
 * second one, then the tests spawn agents on either layer and step the engine to see where they
 * go. The same start and goal serve both layers, so the route taken shows which mesh an agent
 * follows. Crowd counts show which layer an agent is registered with after it is spawned, moved,
 * disabled or left without a mesh.
 */
#include "engine/nav/NavWorld.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavTestMap.h"

namespace horde {
namespace {

using namespace navtest;

constexpr float Frame = 1.f / 30.f;

/// The yard on the main layer and, on a second layer over the same ground, an open field with
/// no wall: a walker of the field goes straight where one of the yard must go round.
class NavWorldLayers : public ::testing::Test {
public:
    // Public like the base's: the test runner deletes every test through that base.
    ~NavWorldLayers() override { engine.logger().AttachCapture(nullptr); }

protected:
    // The set-up is here and not in a constructor because ASSERT_TRUE returns from the function it
    // stands in, which a constructor does not allow. A failed build here also keeps the test body
    // from running.
    void SetUp() override {
        engine.logger().SetEchoToStderr(false);
        // The logger keeps writing to `said` until the destructor detaches it. Members die in
        // reverse order, so `said` goes before `engine`, and anything logged while the engine
        // shuts down would otherwise reach a dead vector.
        engine.logger().AttachCapture(&said);
        NavWorld& nav = world();
        ASSERT_TRUE(nav.BuildMesh(YardGeometry(), YardSettings()).ok());
        field = nav.AddLayer("Field", 8);
        NavGeometry open;
        open.AddFloor({0.f, 0.f}, {20.f, 20.f}, 0.f, 1);
        ASSERT_TRUE(nav.BuildMesh(open, YardSettings(), field).ok());
    }

    NavWorld& world() { return engine.Service<NavWorld>(); }

    // The object is put in place before it gets its agent, so the agent starts from `at` and not
    // from the origin. The layer is set last, on an agent that already exists.
    NavAgent& Spawn(const char* name, const glm::vec3& at, NavLayer layer) {
        SceneObject& object = engine.CreateObject(name);
        object.transform().SetPosition(at);
        NavAgent& agent = object.AddComponent<NavAgent>();
        agent.SetNavLayer(layer);
        return agent;
    }

    /// Steps `seconds`; says for each agent whether its object ever went through the wall's span.
    std::vector<bool> ThroughTheWallsSpan(const std::vector<NavAgent*>& agents, float seconds) {
        std::vector<glm::vec3> last;
        last.reserve(agents.size());
        for (NavAgent* a : agents) last.push_back(a->transform().position());
        std::vector<bool> crossed(agents.size(), false);
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            engine.Step(Frame);
            for (std::size_t k = 0; k < agents.size(); ++k) {
                const glm::vec3 now = agents[k]->transform().position();
                // Each frame's move is tested as a segment from the last position, so a step that
                // jumps over part of the wall's span still counts. At z = 2 the straight way
                // passes x = 9.5 to 10.5 and is a crossing; through the gap, z is 16 or more and
                // it is not.
                if (CrossesWall(last[k], now)) crossed[k] = true;
                last[k] = now;
            }
        }
        return crossed;
    }

    Engine engine;
    std::vector<LogRecord> said;
    NavLayer field = -1;
};

TEST_F(NavWorldLayers, LayersAreFoundByNameAndAddingOneTwiceGivesTheSameLayer) {
    NavWorld& nav = world();
    EXPECT_EQ(nav.FindLayer("Main"), NavWorld::MainLayer);
    EXPECT_EQ(nav.FindLayer("Field"), field);
    EXPECT_NE(field, NavWorld::MainLayer);
    EXPECT_EQ(nav.AddLayer("Field", 100), field);
    EXPECT_EQ(nav.crowd(field)->maxAgents(), 8) << "the layer keeps the crowd it was made with";
    EXPECT_EQ(nav.crowd()->maxAgents(), NavWorld::MaxAgents);
    EXPECT_EQ(nav.FindLayer("Nowhere"), -1);
    // Index 7 was never handed out and -1 is what a failed lookup gives, so both must come back as
    // null, and building on such a layer must fail with a status.
    EXPECT_EQ(nav.mesh(7), nullptr);
    EXPECT_EQ(nav.crowd(-1), nullptr);
    EXPECT_FALSE(nav.BuildMesh(YardGeometry(), YardSettings(), 7).ok());
}

TEST_F(NavWorldLayers, EachAgentWalksTheMeshAndCrowdOfItsOwnLayer) {
    NavAgent& inYard = Spawn("InYard", WestStart, NavWorld::MainLayer);
    NavAgent& inField = Spawn("InField", WestStart, field);
    EXPECT_EQ(world().crowd()->agentCount(), 1);
    EXPECT_EQ(world().crowd(field)->agentCount(), 1);
    ASSERT_TRUE(inYard.SetDestination(EastGoal));
    ASSERT_TRUE(inField.SetDestination(EastGoal));

    // Both start on the same spot of their own ground, and neither steers round the other.
    const std::vector<bool> crossed = ThroughTheWallsSpan({&inYard, &inField}, 20.f);
    EXPECT_FALSE(crossed[0]) << "the yard's walker goes round by the gap";
    EXPECT_TRUE(crossed[1]) << "the field has no wall";
    for (NavAgent* a : {&inYard, &inField}) {
        EXPECT_LT(glm::distance(a->transform().position(), EastGoal), 0.2f) << a->sceneObject().name();
    }
}

TEST_F(NavWorldLayers, ClearingOneLayersMeshLeavesTheOtherLayersAgentsWalking) {
    NavAgent& inYard = Spawn("InYard", WestStart, NavWorld::MainLayer);
    NavAgent& inField = Spawn("InField", WestStart, field);
    ASSERT_TRUE(inYard.SetDestination(EastGoal));
    ASSERT_TRUE(inField.SetDestination(EastGoal));
    engine.Step(Frame);

    world().SetMesh(nullptr, field);
    EXPECT_FALSE(inField.inCrowd());
    EXPECT_TRUE(inYard.inCrowd());
    EXPECT_TRUE(inYard.hasPath());
    // Both positions are read after the mesh is cleared, so only later movement counts. The
    // field's agent must not move at all, hence the exact comparison, while the yard's must cover
    // over 0.5 units in 10 frames, a third of a second.
    const glm::vec3 fieldStop = inField.transform().position();
    const glm::vec3 yardAt = inYard.transform().position();
    for (int i = 0; i < 10; ++i) engine.Step(Frame);
    EXPECT_EQ(inField.transform().position(), fieldStop);
    EXPECT_GT(glm::distance(inYard.transform().position(), yardAt), 0.5f);
}

TEST_F(NavWorldLayers, ChangingAnEnabledAgentsLayerMovesItToThatCrowdWhereItStands) {
    NavAgent& agent = Spawn("Walker", WestStart, NavWorld::MainLayer);
    ASSERT_TRUE(agent.SetDestination(EastGoal));
    // Walking first takes the agent away from its spawn point, so the later position check can
    // tell staying in place from being put back at the start.
    for (int i = 0; i < 10; ++i) engine.Step(Frame);
    const glm::vec3 at = agent.transform().position();

    agent.SetNavLayer(field);
    EXPECT_EQ(world().crowd()->agentCount(), 0);
    EXPECT_EQ(world().crowd(field)->agentCount(), 1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath()) << "the path was the other ground's";
    EXPECT_LT(glm::distance(agent.nextPosition(), at), 0.05f);

    agent.sceneObject().SetActive(false);
    EXPECT_EQ(world().crowd(field)->agentCount(), 0) << "a disabled agent leaves its own layer's crowd";
    agent.sceneObject().SetActive(true);
    EXPECT_EQ(world().crowd(field)->agentCount(), 1);
    EXPECT_EQ(world().crowd()->agentCount(), 0);
}

}  // namespace
}  // namespace horde
