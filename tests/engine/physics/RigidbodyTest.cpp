/*
 * Steps rigid bodies through a whole Engine in equal 1/60 s frames and compares where they end up
 * with motion worked out by hand. The fixture lays down a ground box that has no Rigidbody, and
 * Ball adds 2 kg spheres above it. Each test then sets flags, forces or positions, calls Step, and
 * reads the transform and velocity back. Those two are expected to agree, since the body writes
 * its result into the transform.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

class RigidbodyTest : public ::testing::Test {
protected:
    // physics is bound to a service of engine, so engine must stay declared before it: members are
    // built in the order they are declared.
    RigidbodyTest() : physics(engine.Service<PhysicsWorld>()) {
        engine.logger().SetEchoToStderr(false);
        SceneObject& ground = engine.CreateObject("ground");
        // The box is 1 high, so its centre lies half of that below zero. A ball of radius 0.5
        // therefore rests with its centre at y = 0.5.
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>(glm::vec3(40.f, 1.f, 40.f));  // top face at y = 0
    }

    // The expected numbers in the tests rest on this radius and mass. Gravity is switched off
    // where a test wants to see a push alone.
    SceneObject& Ball(const char* name, glm::vec3 at, bool gravity = true) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>(0.5f);
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(2.f);
        rb.SetUseGravity(gravity);
        return o;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(Frame);
    }

    Engine engine;
    PhysicsWorld& physics;
};

TEST_F(RigidbodyTest, ADynamicBodyFallsUnderGravityOntoABoxAndRests) {
    SceneObject& ball = Ball("ball", {0.f, 5.f, 0.f});
    // Velocity changes before position, so step k moves k * g * dt^2 and the factors add up to 30
    // * 31 / 2 = 465. That is a drop of 1.267, to y = 3.733, still clear of the ground.
    Step(30);
    // Half a second of free fall in 1/60 s steps: g dt^2 n(n+1)/2 with n = 30.
    EXPECT_NEAR(ball.transform().position().y, 5.f - 9.81f * Frame * Frame * 465.f, 0.02f)
        << "the transform follows the body";
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.5f, 0.02f);

    // The fall from 5 to 0.5 takes about 0.96 s. These 3 s more leave the ball some 2.5 s to
    // settle.
    Step(180);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f) << "resting on the top face";
    EXPECT_NEAR(ball.transform().position().x, 0.f, 1e-3f);
    EXPECT_LT(glm::length(ball.GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, TriggersAndIgnoredLayersLetBodiesThrough) {
    struct Case {
        bool trigger;       // the ground is a trigger
        bool ignoreLayers;  // the ball's layer ignores the ground's
        bool fallsThrough;
        const char* reason;
    };
    const Case cases[] = {
        {false, false, false, "solid ground holds it"},
        {true, false, true, "a trigger is seen by queries only"},
        {false, true, true, "the two layers are told to ignore each other"},
    };
    SceneObject& ground = *engine.FindObject("ground");
    ground.SetLayer(engine.NameToLayer("Ground"));
    for (const Case& c : cases) {
        ground.GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        // The ground is shared by the three cases, so both settings are written each time. The
        // third case must turn the trigger off again, or the ball would fall through for the wrong
        // reason.
        physics.IgnoreLayerCollision(engine.NameToLayer("Ground"), engine.NameToLayer("Debris"), c.ignoreLayers);
        SceneObject& ball = Ball("ball", {0.f, 2.f, 0.f});
        ball.SetLayer(engine.NameToLayer("Debris"));
        // In 1.5 s a free ball drops about 11, to y = -9, while a held one stays at 0.5, so the
        // limit of -1 tells them apart with room to spare.
        Step(90);
        EXPECT_EQ(ball.transform().position().y < -1.f, c.fallsThrough) << c.reason;
        engine.Destroy(&ball);
        Step(1);
    }
    RaycastHit hit;
    // The last ball is gone and the layer pair is still ignored here, so the hit shows that
    // ignoring layers does not hide the ground from a ray.
    EXPECT_TRUE(physics.Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, hit)) << "queries still see the ground";
}

TEST_F(RigidbodyTest, PausedTimeHoldsTheSimulationStill) {
    SceneObject& ball = Ball("ball", {0.f, 5.f, 0.f});
    engine.time().timeScale = 0.f;
    Step(30);
    // Compared exactly: with no time passing, the body must not drift even by a rounding error.
    EXPECT_EQ(ball.transform().position().y, 5.f);
    engine.time().timeScale = 1.f;
    Step(1);
    EXPECT_LT(ball.transform().position().y, 5.f);
}

TEST_F(RigidbodyTest, ExplosionPushFallsOffLinearlyAndStopsAtTheRadius) {
    // Surfaces 1, 3 and 5.5 away from the blast at the origin (radius 5), in three directions.
    SceneObject& nearBall = Ball("near", {1.5f, 10.f, 0.f}, false);
    SceneObject& farBall = Ball("far", {0.f, 10.f, -3.5f}, false);
    SceneObject& outside = Ball("outside", {-6.f, 10.f, 0.f}, false);
    const glm::vec3 blast(0.f, 10.f, 0.f);
    for (SceneObject* o : {&nearBall, &farBall, &outside}) {
        o->GetComponent<Rigidbody>()->AddExplosionForce(600.f, blast, 5.f);
    }
    // One step only, because the velocity is expected to hold a single step's worth of the force.
    // Distance counts to the ball's surface: the near centre is 1.5 away, less the radius 0.5,
    // which gives 1 and the factor 0.8.
    Step(1);

    const glm::vec3 vNear = nearBall.GetComponent<Rigidbody>()->velocity();
    const glm::vec3 vFar = farBall.GetComponent<Rigidbody>()->velocity();
    // 600 N for one 1/60 s step on 2 kg is 5 m/s at the centre, times 1 - d/5.
    EXPECT_NEAR(glm::length(vNear), 5.f * 0.8f, 0.05f);
    EXPECT_NEAR(glm::length(vFar), 5.f * 0.4f, 0.05f);
    EXPECT_GT(vNear.x, 0.f) << "away from the blast";
    EXPECT_LT(vFar.z, 0.f) << "away from the blast";
    // Exactly zero, not merely small: beyond the radius no force is added at all.
    EXPECT_EQ(glm::length(outside.GetComponent<Rigidbody>()->velocity()), 0.f);
    EXPECT_EQ(outside.transform().position(), glm::vec3(-6.f, 10.f, 0.f));
    EXPECT_NEAR(glm::length(nearBall.GetComponent<Rigidbody>()->angularVelocity()), 0.f, 1e-4f)
        << "a push along the radius does not spin a ball";
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndInactiveOnesKeepThemForLater) {
    SceneObject& pinned = Ball("pinned", {0.f, 10.f, 2.f}, false);
    pinned.GetComponent<Rigidbody>()->SetIsKinematic(true);
    // A ragdoll part before it is switched on: its object is inactive.
    SceneObject& limb = Ball("limb", {2.f, 10.f, 0.f}, false);
    limb.SetActive(false);
    for (SceneObject* o : {&pinned, &limb}) {
        o->GetComponent<Rigidbody>()->AddExplosionForce(600.f, {0.f, 10.f, 0.f}, 5.f);
    }
    Step(10);
    EXPECT_EQ(pinned.transform().position(), glm::vec3(0.f, 10.f, 2.f));
    EXPECT_EQ(limb.transform().position(), glm::vec3(2.f, 10.f, 0.f));

    // The kept push is spent in the first active step. Its strength counts from the limb's centre,
    // 2 away: 600 * (1 - 2/5) = 360 N. Counted to the surface, as for the active balls above, it
    // would be 420 N and the limb would end near x = 3.17.
    limb.SetActive(true);
    Step(20);
    // 3 m/s (360 N for one step on 2 kg) for a third of a second.
    EXPECT_NEAR(limb.transform().position().x, 3.f, 0.05f) << "it flies off once switched on";
}

TEST_F(RigidbodyTest, MovingTheTransformOfADynamicBodyTeleportsIt) {
    SceneObject& ball = Ball("ball", {0.f, 5.f, 0.f});
    Step(10);
    ball.transform().SetPosition({8.f, 3.f, 0.f});
    // At the speed reached so far one step drops the ball by about 0.03 at most, so the bounds on
    // y hold whether the jump keeps its velocity or clears it.
    Step(1);
    EXPECT_NEAR(ball.transform().position().x, 8.f, 1e-4f);
    EXPECT_LT(ball.transform().position().y, 3.f) << "and it keeps falling from there";
    EXPECT_GT(ball.transform().position().y, 2.5f);
}

}  // namespace
}  // namespace horde
