/*
 * Hangs a bar from a point in the world and checks where its panel lands on the screen, or that it
 * is hidden. BarScene sets up the camera, anchor and panel; a Step lets the billboard lay out the
 * panel, and Billboard::Project, called directly, supplies the point to compare with.
 */
#include "game/util/Billboard.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

// A camera at the origin looking along +z, a bar anchored to an object, on its own canvas.
struct BarScene {
    test::TestWorld world;
    Camera* camera = nullptr;
    SceneObject* anchor = nullptr;
    SceneObject* panel = nullptr;
    Billboard* billboard = nullptr;

    BarScene() {
        world.engine.screen().width = 1280;
        world.engine.screen().height = 720;
        camera = &world.engine.CreateObject("Camera").AddComponent<Camera>();
        // A minimap-like camera is never the one the bars follow.
        Camera& map = world.engine.CreateObject("Map").AddComponent<Camera>();
        map.renderTarget = "Minimap";
        // Given a depth as well, so that a choice of camera by depth alone could land on this one.
        map.depth = 5;
        anchor = &world.engine.CreateObject("Bar");
        anchor->AddComponent<Canvas>();
        panel = &world.engine.CreateObject("Panel", &anchor->transform());
        billboard = &anchor->AddComponent<Billboard>();
        billboard->_rtTarget = &panel->AddComponent<RectTransform>();
        billboard->size = {160.f, 40.f};
    }
    RectTransform::Rect Rect() const { return panel->GetComponent<RectTransform>()->screenRect(); }
};

TEST(Billboard, SitsOnThePointItHangsFromAndHidesBehindOrFarFromTheCamera) {
    struct Case {
        glm::vec3 at;
        bool shown;
        const char* why;
    };
    // The limit on distance lies somewhere between about 20, still shown, and 46, hidden.
    const Case cases[] = {
        {{0.f, 0.f, 10.f}, true, "straight ahead"},
        {{3.f, 1.f, 20.f}, true, "ahead, up and to the right"},
        {{0.f, 0.f, -10.f}, false, "behind the camera"},
        {{0.f, 0.f, 46.f}, false, "beyond its distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        BarScene s;
        s.anchor->transform().SetPosition(c.at);
        s.world.Step();
        ASSERT_EQ(s.panel->activeSelf(), c.shown);
        if (!c.shown) continue;
        glm::vec2 expected(0.f);
        ASSERT_TRUE(Billboard::Project(*s.camera, {1280.f, 720.f}, c.at, expected));
        const RectTransform::Rect r = s.Rect();
        EXPECT_NEAR(r.center().x, expected.x, 0.5f) << "centred over the point";
        // Screen y grows downwards, so the bottom edge is max.y and the bar stands above its
        // point. For the point straight ahead, projected to (640, 360), a width of 160 spans x
        // from 560 to 720.
        EXPECT_NEAR(r.max.y, expected.y, 0.5f) << "its bottom edge on the point";
        EXPECT_NEAR(r.size().x, 160.f, 0.5f);
    }
}

TEST(Billboard, ProjectsThroughThePerspectiveOfTheScreen) {
    BarScene s;
    glm::vec2 p(0.f);
    ASSERT_TRUE(Billboard::Project(*s.camera, {1280.f, 720.f}, {0.f, 0.f, 10.f}, p));
    EXPECT_NEAR(p.x, 640.f, 1e-3f);
    EXPECT_NEAR(p.y, 360.f, 1e-3f);
    // A point on the top edge of a 60 degree view: half the height up at tan(30) x distance.
    ASSERT_TRUE(Billboard::Project(*s.camera, {1280.f, 720.f}, {0.f, 10.f * std::tan(glm::radians(30.f)), 10.f}, p));
    // At distance 10 the point is 10 x tan(30) = 5.77 up, which is the whole upper half of the
    // view, so y is 360 - 360 = 0.
    EXPECT_NEAR(p.y, 0.f, 0.5f) << "screen y runs down from the top";
    EXPECT_FALSE(Billboard::Project(*s.camera, {1280.f, 720.f}, {0.f, 0.f, -1.f}, p));
}

TEST(Billboard, FollowsTheCameraThatTakesOverTheScreen) {
    BarScene s;
    s.anchor->transform().SetPosition({0.f, 0.f, 10.f});
    s.world.Step();
    ASSERT_TRUE(s.panel->activeSelf());
    // The first camera goes (a match ends); a new one looks the other way.
    s.world.engine.Destroy(&s.camera->sceneObject());
    SceneObject& other = s.world.engine.CreateObject("Other");
    // Left facing the default way, along +z, from z = 20, this camera has the bar at z = 10 behind
    // it by 10 units.
    other.transform().SetPosition({0.f, 0.f, 20.f});
    other.AddComponent<Camera>();
    // Destroy takes effect at the end of a frame, so the second step is the first that runs
    // without the old camera.
    s.world.Step(2);
    EXPECT_FALSE(s.panel->activeSelf()) << "the bar is behind the new camera";
}

}  // namespace
}  // namespace horde
