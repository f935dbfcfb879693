/*
 * Runs NavAgent components inside a stepping Engine and checks that agent and scene object stay
 * together. The fixture builds the yard's mesh through the NavWorld service and captures the log,
 * so tests can look for warnings. An object is placed, given an agent and sent to a destination;
 * each engine.Step then moves both. Other tests disable the agent, move its object by hand, or
 * create the agent before there is a mesh to stand on.
 */
#include "engine/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavTestMap.h"
#include "engine/nav/NavWorld.h"

namespace horde {
namespace {

using namespace navtest;

constexpr float Frame = 1.f / 30.f;

// Leaves out height, so a mesh surface slightly above the floor does not count as distance.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

/// An engine with the yard's mesh and a log we can read.
class NavAgentYard : public ::testing::Test {
protected:
    void SetUp() override {
        engine.logger().SetEchoToStderr(false);
        engine.logger().AttachCapture(&said);
        const Status built = engine.Service<NavWorld>().BuildMesh(YardGeometry(), YardSettings());
        // A fatal failure here keeps the test body from running, so the tests can rely on a mesh
        // being there.
        ASSERT_TRUE(built.ok()) << built.error();
    }

    NavAgent& Spawn(const char* name, const glm::vec3& at) {
        SceneObject& object = engine.CreateObject(name);
        // Placed before the component is added, because the agent joins the mesh where its object
        // stands.
        object.transform().SetPosition(at);
        return object.AddComponent<NavAgent>();
    }

    /// Steps frames until the agent has no path left; false if `seconds` pass first.
    bool StepUntilArrived(NavAgent& agent, float seconds) {
        // Turns seconds into a frame count, about 1200 for 40 seconds. The path is checked after
        // each step, so an agent that never had a destination counts as arrived after one frame;
        // callers assert SetDestination first.
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            engine.Step(Frame);
            if (!agent.hasPath()) return true;
        }
        return false;
    }

    bool Warned(const std::string& part) const {
        for (const LogRecord& r : said) {
            // Only warnings count; the same words logged at another level do not match.
            if (r.level == LogLevel::Warning && r.message.find(part) != std::string::npos) return true;
        }
        return false;
    }

    Engine engine;
    std::vector<LogRecord> said;
};

TEST_F(NavAgentYard, ObjectWalksToItsDestinationAndStopsShortByTheStoppingDistance) {
    NavAgent& agent = Spawn("Walker", WestStart);
    agent.SetStoppingDistance(1.f);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(EastGoal));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);

    engine.Step(Frame);
    const glm::vec3 firstStep = agent.transform().position();
    EXPECT_GT(Flat(firstStep, WestStart), 0.f);  // the object moves with the agent each frame
    // Exact equality on purpose: the object takes the agent's position as it is, with no smoothing
    // or lag between them.
    EXPECT_EQ(firstStep, agent.nextPosition());
    EXPECT_GT(glm::length(agent.velocity()), 0.f);

    // The way round the wall is about 31 units, so 40 seconds is a generous limit, not the
    // expected time.
    ASSERT_TRUE(StepUntilArrived(agent, 40.f));
    const glm::vec3 rest = agent.transform().position();
    EXPECT_NEAR(Flat(rest, EastGoal), 1.f, 0.1f);
    // It came down the east half from the gap, so it faces roughly -z, turned by the agent.
    EXPECT_LT(agent.transform().forward().z, -0.7f);
    for (int i = 0; i < 30; ++i) engine.Step(Frame);
    EXPECT_LT(Flat(agent.transform().position(), rest), 0.1f);
}

TEST_F(NavAgentYard, DisabledAgentLeavesTheCrowdAndRefusesDestinations) {
    NavAgent& agent = Spawn("Human", WestStart);
    NavCrowd& crowd = *engine.Service<NavWorld>().crowd();
    ASSERT_TRUE(agent.SetDestination(EastGoal));
    engine.Step(Frame);
    EXPECT_EQ(crowd.agentCount(), 1);

    agent.SetEnabled(false);
    // Leaving takes effect at once, with no Step in between, and so does joining again further
    // down.
    EXPECT_EQ(crowd.agentCount(), 0);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(EastGoal));
    EXPECT_TRUE(Warned("disabled"));
    const glm::vec3 held = agent.transform().position();
    for (int i = 0; i < 30; ++i) engine.Step(Frame);
    EXPECT_EQ(agent.transform().position(), held);

    // Settings made while disabled carry over; enabling joins where the object now stands.
    agent.SetSpeed(6.f);
    agent.transform().SetPosition({16.f, 0.f, 18.f});
    agent.SetEnabled(true);
    EXPECT_EQ(crowd.agentCount(), 1);
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(Flat(agent.nextPosition(), {16.f, 0.f, 18.f}), 0.05f);
    // The crowd holds this one agent, so index 0 is ours, and the speed shows that the setting
    // made while disabled reached it.
    EXPECT_FLOAT_EQ(crowd.params(0).speed, 6.f);
    EXPECT_TRUE(agent.SetDestination(EastGoal));
}

TEST_F(NavAgentYard, MovingTheObjectTakesTheAgentAlongToTheSameDestination) {
    NavAgent& agent = Spawn("Boss", WestStart);
    ASSERT_TRUE(agent.SetDestination(EastGoal));
    for (int i = 0; i < 10; ++i) engine.Step(Frame);
    agent.transform().SetPosition({16.f, 0.f, 18.f});  // as a spawn correction or a bite pose would
    engine.Step(Frame);
    // Half a unit of slack, because the agent may already walk on from the new spot during this
    // frame.
    EXPECT_LT(Flat(agent.transform().position(), {16.f, 0.f, 18.f}), 0.5f);
    // The destination outlives the move, unlike a direct Warp on the crowd, which drops the path.
    EXPECT_TRUE(agent.hasPath());
    ASSERT_TRUE(StepUntilArrived(agent, 10.f));  // 16 units from there; from the west it is 31
    EXPECT_LT(Flat(agent.transform().position(), EastGoal), 0.1f);
}

TEST(NavAgent, EnabledBeforeTheMeshJoinsWhenOneIsSet) {
    // Uses its own engine, since the fixture's would already have a mesh when the agent is added.
    Engine bare;
    bare.logger().SetEchoToStderr(false);
    std::vector<LogRecord> log;
    bare.logger().AttachCapture(&log);
    SceneObject& object = bare.CreateObject("Early");
    object.transform().SetPosition(WestStart);
    NavAgent& agent = object.AddComponent<NavAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(EastGoal));
    EXPECT_FALSE(log.empty());

    ASSERT_TRUE(bare.Service<NavWorld>().BuildMesh(YardGeometry(), YardSettings()).ok());
    // No frame is stepped after the build: setting the mesh is itself what brings waiting agents
    // in.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(EastGoal));
}

}  // namespace
}  // namespace horde
