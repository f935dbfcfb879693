/*
 * Checks how a minimap camera turns its zoom level into an orthographic size and how it places
 * itself over a target. The first Step applies the starting level; after it ZoomIn and ZoomOut act
 * at once, while the key and the target take effect when a frame runs.
 */
#include "game/util/MinimapperCameraController.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(MinimapperCameraController, ZoomsInStepsBetweenItsLevelsAndHoversOverItsTarget) {
    test::TestWorld world;
    SceneObject& obj = world.engine.CreateObject("MinimapCamera");
    Camera& camera = obj.AddComponent<Camera>();
    camera.orthographic = true;
    auto& minimap = obj.AddComponent<MinimapperCameraController>();
    minimap.ZoomInKey = "e";
    minimap.offset = {0.f, 80.f, 0.f};
    world.Step();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 30.f) << "level 2 of 1 to 3";
    // A higher level is a closer view: going up one level takes 15 off the size, from 45 at level
    // 1 to 15 at level 3.
    struct Step {
        bool in;
        int level;
        float size;
    } steps[] = {{true, 3, 15.f},
                 {true, 3, 15.f} /* the closest level stays */,
                 {false, 2, 30.f},
                 {false, 1, 45.f},
                 {false, 1, 45.f}};
    for (const auto& s : steps) {
        s.in ? minimap.ZoomIn() : minimap.ZoomOut();
        EXPECT_EQ(minimap.currentZoomLevel(), s.level);
        EXPECT_FLOAT_EQ(camera.orthographicSize, s.size);
    }
    // Without a target it stays put but still answers its key.
    world.engine.input().QueueKey("e", true);
    world.Step();
    EXPECT_EQ(minimap.currentZoomLevel(), 2);
    EXPECT_EQ(obj.transform().position(), glm::vec3(0.f));

    SceneObject& boss = world.engine.CreateObject("Boss");
    boss.transform().SetPosition({12.f, 3.f, -7.f});
    minimap.target = &boss;
    world.Step();
    // The height is 80 and not 83: the target gives x and z, but its own y of 3 is not added.
    EXPECT_EQ(obj.transform().position(), glm::vec3(12.f, 80.f, -7.f));
}

TEST(MinimapperCameraController, AStartingLevelOutsideTheRangeStartsAtTheRoundedMiddle) {
    test::TestWorld world;
    SceneObject& obj = world.engine.CreateObject("MinimapCamera");
    Camera& camera = obj.AddComponent<Camera>();
    auto& minimap = obj.AddComponent<MinimapperCameraController>();
    // Set after the component is added but before the first Step, which is when the starting level
    // is applied.
    minimap.startingZoomLevel = 7;
    world.Step();
    EXPECT_EQ(minimap.currentZoomLevel(), 1);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 45.f);
}

}  // namespace
}  // namespace horde
