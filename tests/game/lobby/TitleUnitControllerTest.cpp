/*
 * Lets three figures chase across a bare floor and checks how the background chase walks, resets
 * and copes with being hidden or losing its ground. ChaseWorld builds the navigation layer, the
 * goal, the leader and two followers that target the leader. When the leader reaches the goal, all
 * figures leave the crowd together, return to their start positions and set off again. The tests
 * watch this through inCrowd(), which turns false in the first frame of a reset, and then count
 * single frames from there.
 */
#include "game/lobby/TitleUnitController.h"

#include <vector>

#include <gtest/gtest.h>

#include "content/creatures/CreatureAnimations.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A bare floor, on a navigation layer of its own, with a leader walking to a goal a few units
/// away and two followers after it.
class ChaseWorld : public test::TestWorld {
public:
    ChaseWorld() {
        // Stays open until the constructor ends, so the floor, the goal and the figures are all
        // set up within it, including the fields that Figure assigns only after adding the
        // component.
        Engine::ConstructionScope scope(engine);
        NavWorld& nav = engine.Service<NavWorld>();
        layer = nav.AddLayer("Chase", 32);
        NavGeometry floor;
        // The floor reaches 15 units each way from the centre, so the starts at x -4 and -7 and
        // the goal at x 4 all lie well inside it.
        floor.AddFloor({-15.f, -15.f}, {15.f, 15.f}, 0.f, 1);
        NavBuildSettings settings;
        settings.tileSize = 64;
        const Status built = nav.BuildMesh(floor, settings, layer);
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
        // so a failed build is reported here and the set-up goes on.
        EXPECT_TRUE(built.ok()) << built.error();

        goal = &engine.CreateObject("Goal");
        goal->transform().SetPosition({4.f, 0.f, 0.f});
        // The leader has to exist before the followers, because they are given its scene object as
        // their target.
        leader = &Figure("Leader", {-4.f, 0.f, 0.f}, goal);
        followers.push_back(&Figure("Follower1", {-7.f, 0.f, 1.f}, &leader->sceneObject()));
        followers.push_back(&Figure("Follower2", {-7.f, 0.f, -1.f}, &leader->sceneObject()));
    }

    // Makes one walking figure on the test's own layer. The engine holds the object; the reference
    // returned is only for looking at it and is valid as long as the object lives.
    TitleUnitController& Figure(const char* name, glm::vec3 at, SceneObject* target) {
        SceneObject& obj = engine.CreateObject(name);
        obj.transform().SetPosition(at);
        auto& agent = obj.AddComponent<NavAgent>();
        agent.SetNavLayer(layer);
        agent.SetSpeed(3.f);
        agent.SetAngularSpeed(360.f);
        auto& unit = obj.AddComponent<TitleUnitController>();
        unit._animator = &obj.AddComponent<Animator>(CreatureAnimations::Human());
        unit._trfTarget = target;
        return unit;
    }
    std::vector<TitleUnitController*> all() const {
        std::vector<TitleUnitController*> units{leader};
        units.insert(units.end(), followers.begin(), followers.end());
        return units;
    }
    static bool AtStart(const TitleUnitController& u) {
        const glm::vec3 p = u.transform().position();
        // Compares x and z only, so a small difference in height between the ground and the start
        // position does not count. Within 0.05 units the figure is taken to be at its start.
        return glm::distance(glm::vec2(p.x, p.z), glm::vec2(u.initPos().x, u.initPos().z)) < 0.05f;
    }
    /// Steps until the leader has begun its reset; false if it never arrives.
    bool RunUntilTheLeaderArrives() {
        // The way is 8 units at a speed of 3, a little under 3 s. 600 frames, 10 s at 60 frames a
        // second, leave ample room for starting up and still end the loop if the leader gets
        // stuck.
        for (int i = 0; i < 600; ++i) {
            Step();
            // Returns in the very frame the leader drops out of the crowd, before it is moved
            // back. The tests that count frames of the reset rely on this.
            if (!leader->inCrowd()) return true;
        }
        return false;
    }

    NavLayer layer = NavWorld::MainLayer;
    SceneObject* goal = nullptr;
    TitleUnitController* leader = nullptr;
    std::vector<TitleUnitController*> followers;
};

TEST(TitleUnitController, FollowersKnowTheFigureTheyChaseAndTheLeaderKnowsNone) {
    ChaseWorld world;
    // A figure finds a unit to chase only if its target object carries a TitleUnitController, and
    // the goal has none.
    EXPECT_EQ(world.leader->unitTarget(), nullptr) << "its target is a plain point";
    for (TitleUnitController* f : world.followers) EXPECT_EQ(f->unitTarget(), world.leader);
}

TEST(TitleUnitController, WalksWithItsVelocityShownToTheAnimator) {
    ChaseWorld world;
    world.StepSeconds(0.5);
    for (TitleUnitController* u : world.all()) {
        EXPECT_FALSE(ChaseWorld::AtStart(*u)) << u->sceneObject().name() << " set off";
        EXPECT_FLOAT_EQ(u->_animator->GetFloat("HP"), 1.f);
        EXPECT_GT(u->_animator->GetFloat("CurrentVelocity"), 0.5f);
        // The animator's value may differ from the agent's real speed by up to 0.5, so the test
        // asks for a close match and not for the same number in the same frame.
        EXPECT_NEAR(u->_animator->GetFloat("CurrentVelocity"), glm::length(u->agentVelocity()), 0.5f);
    }
    // The goal lies straight along x from the leader's start. A forward x above 0.9 means it faces
    // within about 26 degrees of that direction.
    EXPECT_GT(world.leader->transform().forward().x, 0.9f) << "the leader faces the way it walks";
}

TEST(TitleUnitController, WhenTheLeaderArrivesEveryFigureIsBackAtItsStartWithinTwoFramesAndWalksAgain) {
    ChaseWorld world;
    ASSERT_TRUE(world.RunUntilTheLeaderArrives());
    // In this first frame of the reset the leader still stands where it arrived. The extra 0.1
    // allows for the distance being measured after the frame's movement.
    EXPECT_LT(glm::distance(world.leader->transform().position(), world.goal->transform().position()),
              TitleUnitController::ArriveDistance + 0.1f);
    for (TitleUnitController* u : world.all()) {
        EXPECT_FALSE(u->inCrowd()) << u->sceneObject().name() << " stops with the leader";
    }

    // The order of the reset is checked frame by frame: first all figures stop, one frame later
    // they stand at their starts, and one more frame later they are in the crowd again.
    world.Step();
    for (TitleUnitController* u : world.all()) EXPECT_TRUE(ChaseWorld::AtStart(*u)) << u->sceneObject().name();
    world.Step();
    for (TitleUnitController* u : world.all()) EXPECT_TRUE(u->inCrowd()) << u->sceneObject().name() << " walks again";
    // At a speed of 3 units a second, 0.3 s allows up to 0.9 units, far more than the 0.05 that
    // still counts as the start.
    world.StepSeconds(0.3);
    for (TitleUnitController* u : world.all()) EXPECT_FALSE(ChaseWorld::AtStart(*u)) << u->sceneObject().name();
}

TEST(TitleUnitController, AResetCutOffByHidingTheLobbyFinishesWhenItComesBack) {
    ChaseWorld world;
    ASSERT_TRUE(world.RunUntilTheLeaderArrives());
    world.leader->sceneObject().SetActive(false);  // the lobby hides in the reset's first frame
    // Much longer than a whole reset takes, so it would have finished by now if the leader had
    // stayed active.
    world.StepSeconds(0.2);
    // No Step follows, so the rest of the reset must be done while the object is being switched
    // on. Otherwise the leader would stay at the goal, out of the crowd.
    world.leader->sceneObject().SetActive(true);
    EXPECT_TRUE(ChaseWorld::AtStart(*world.leader));
    EXPECT_TRUE(world.leader->agentEnabled());
    EXPECT_TRUE(world.leader->inCrowd());
}

TEST(TitleUnitController, FiguresThatOutliveTheirGroundStandStill) {
    ChaseWorld world;
    world.Step();
    // Takes the mesh away from the layer while the figures on it live on, as when the ground is
    // unloaded before them.
    world.engine.Service<NavWorld>().SetMesh(nullptr, world.layer);
    world.Step(2);
    for (TitleUnitController* u : world.all()) EXPECT_FALSE(u->inCrowd());
    // Switching the agent off and on makes it try to join the crowd again, this time with no mesh
    // under it.
    world.leader->SetAgentEnabled(false);
    world.leader->SetAgentEnabled(true);  // no ground to join: nothing happens
    EXPECT_FALSE(world.leader->inCrowd());
}

}  // namespace
}  // namespace horde
