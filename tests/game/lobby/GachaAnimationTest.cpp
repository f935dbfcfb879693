/*
 * Plays the summon animation on a handful of bare objects and checks its timeline: glow first,
 * then a covering shield, the callback once that is opaque, and a fade-out. Time advances through
 * StepSeconds, so each expectation belongs to a point on the clock since the latest Play.
 */
#include "game/lobby/GachaAnimation.h"

#include <gtest/gtest.h>

#include "content/ui/UiBuilder.h"
#include "engine/core/Time.h"
#include "engine/ui/FadingGroup.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// The animation's parts, bare: groups and transforms are all it drives.
class AnimationWorld : public test::TestWorld {
public:
    // Wires by hand the references the animation drives. The root ends up inactive, so Play has to
    // switch it on itself.
    AnimationWorld() {
        SceneObject& root = engine.CreateObject("Animation");
        anim = &root.AddComponent<GachaAnimation>();
        anim->_cvgRoot = &root.AddComponent<FadingGroup>();
        SceneObject& lights = engine.CreateObject("BackLights", &root.transform());
        anim->_cvgBackLights = &lights.AddComponent<FadingGroup>();
        anim->_trfBackLights = &lights;
        for (int i = 0; i < 2; ++i) {
            anim->_trfBackLightRays.emplace_back(&engine.CreateObject("Ray", &lights.transform()));
        }
        anim->_trfIcon = &engine.CreateObject("Icon", &root.transform());
        SceneObject& shield = engine.CreateObject("Shield", &root.transform());
        anim->_cvgLightShield = &shield.AddComponent<FadingGroup>();
        root.SetActive(false);
    }
    GachaAnimation* anim;
};

TEST(GachaAnimation, CallsBackOnceTheShieldIsOpaqueThenFadesAway) {
    AnimationWorld world;
    int calls = 0;
    world.anim->Play([&] { ++calls; });
    EXPECT_TRUE(world.anim->_cvgRoot->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(world.anim->_cvgLightShield->alpha(), 0.f);

    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(world.anim->_cvgBackLights->alpha(), 1.f) << "the glow is up after a second";
    // 1.2 after one second and 2.4 at the end of the second means 1.2 per second, starting from
    // zero.
    EXPECT_NEAR(world.anim->_trfBackLightRays[0]->transform().localScale().x, 1.2f, 0.05f) << "rays grow linearly";
    EXPECT_NEAR(world.anim->_cvgLightShield->alpha(), 0.f, 1e-3f) << "the shield waits its delay";

    // 1.95 s in total, then 2.05 s: the two checks bracket the callback at about two seconds.
    world.StepSeconds(0.95);
    EXPECT_EQ(calls, 0);
    world.StepSeconds(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(world.anim->_cvgLightShield->alpha(), 1.f);
    EXPECT_FLOAT_EQ(world.anim->_trfBackLightRays[1]->transform().localScale().x, 2.4f);
    EXPECT_FALSE(world.anim->_trfBackLights->activeSelf());
    EXPECT_FALSE(world.anim->_trfIcon->activeSelf());
    EXPECT_TRUE(world.anim->_cvgRoot->sceneObject().activeSelf()) << "the white-out holds a moment";

    world.StepSeconds(0.55);
    EXPECT_FALSE(world.anim->_cvgRoot->sceneObject().activeSelf());
    EXPECT_EQ(calls, 1);
}

TEST(GachaAnimation, RunsOnRealTimeAndARestartDropsTheEarlierCallback) {
    AnimationWorld world;
    Time::SetTimeScale(0.f);
    int first = 0;
    int second = 0;
    world.anim->Play([&] { ++first; });
    // Stops short of the callback, so the first run is still pending when the second Play replaces
    // it.
    world.StepSeconds(1.5);
    const float turned = world.anim->_trfBackLights->transform().localEulerAngles().z;
    EXPECT_GT(turned, 0.f) << "the glow turns while the game is paused";

    world.anim->Play([&] { ++second; });
    EXPECT_FLOAT_EQ(world.anim->_cvgLightShield->alpha(), 0.f);
    // Long enough for both runs to have finished, had the first survived the restart.
    world.StepSeconds(2.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The time scale is global, so later tests in the same process would inherit the pause.
    Time::SetTimeScale(1.f);
}

}  // namespace
}  // namespace horde
