/*
 * Builds a one-state model below a display object for each of twenty seeds, lets one frame pass
 * and reads back the speed parameter the component wrote. Bounds are checked per seed, variety
 * over all of them.
 */
#include "game/creatures/AnimSpeedRandom.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationControllerBuilder.h"
#include "engine/anim/Animator.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(AnimSpeedRandom, GivesTheFirstAnimatorBelowARandomSpeedBetweenHalfAndOneAndAHalf) {
    AnimationControllerBuilder b("Display");
    // The default of 0 lies outside the accepted range, so a parameter that was never written
    // fails the lower bound.
    b.Float("SpeedMultiplier", 0.f);
    b.State("Idle", "idle", 1.f).Loop().SpeedParameter("SpeedMultiplier");
    const auto asset = b.Build();
    // Both start outside the range, so the first speed drawn replaces them.
    float lowest = 2.f;
    float highest = 0.f;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        test::TestWorld world(seed);
        SceneObject& display = world.engine.CreateObject("Display");
        SceneObject& model = world.engine.CreateObject("Model", &display.transform());
        auto& animator = model.AddComponent<Animator>(asset);
        display.AddComponent<AnimSpeedRandom>();
        world.Step();
        const float speed = animator.GetFloat("SpeedMultiplier");
        EXPECT_GE(speed, 0.5f);
        EXPECT_LE(speed, 1.5f);
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
    }
    EXPECT_GT(highest - lowest, 0.5f) << "the models do not move in step";
}

}  // namespace
}  // namespace horde
