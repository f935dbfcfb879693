#include "game/match/DeadzoneView.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(DeadzoneView, HandsTheShrinkingCircleToTheRendererAndSwitchesTheTintOffWhenHidden) {
    test::TestWorld world;
    SceneObject& root = world.engine.CreateObject("MatchRoot");
    SceneObject& zone = world.engine.CreateObject("DeadZone", &root.transform());
    zone.transform().SetLocalScale({550.f, 1.f, 550.f});
    zone.AddComponent<DeadzoneView>();
    RenderSettings& look = world.engine.Service<RenderSettings>();
    world.Step();
    EXPECT_TRUE(look.safeZoneOn);
    EXPECT_FLOAT_EQ(look.safeZoneRadius, 275.f);

    // As a shrink tween moves it: the circle drawn is the one of this frame, centre in x and z.
    zone.transform().SetLocalPosition({12.f, 3.f, -40.f});
    zone.transform().SetLocalScale({120.f, 1.f, 120.f});
    world.Step();
    EXPECT_EQ(look.safeZoneCenter, glm::vec2(12.f, -40.f));
    EXPECT_FLOAT_EQ(look.safeZoneRadius, 60.f);

    root.SetActive(false);  // the match hidden behind the lobby
    world.Step();
    EXPECT_FALSE(look.safeZoneOn);
    root.SetActive(true);
    world.Step();
    EXPECT_TRUE(look.safeZoneOn) << "back for the next match";
}

}  // namespace
}  // namespace horde
