/*
 * Tests four widgets, a text field, a drop-down, a scroll list and a joystick, by feeding raw
 * input to a small world with one canvas. Each test puts a widget on an element at a known pixel
 * rectangle, queues pointer, key or text events, steps the world, then compares the widget's state
 * and the values its signals sent. The expected numbers follow from those rectangles, so moving or
 * resizing an element means working out its press points again.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextInput.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A 1280 x 720 canvas, so canvas units are pixels.
class WidgetWorld : public test::TestWorld {
public:
    WidgetWorld() { canvas = &engine.CreateObject("Canvas").AddComponent<Canvas>().sceneObject(); }
    SceneObject& Element(glm::vec2 at, glm::vec2 size) {
        SceneObject& obj = engine.CreateObject("Element", &canvas->transform());
        obj.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, at, size);
        return obj;
    }
    // A whole tap over two frames, press and release. Tests that drag queue their own events,
    // because the pointer has to stay down between steps.
    void Press(glm::vec2 at) {
        engine.input().QueuePointer(at, true);
        Step();
        engine.input().QueuePointer(at, false);
        Step();
    }
    SceneObject* canvas = nullptr;
};

TEST(TextInput, TypingThenEnterOrAPressElsewhereEndsTheEditOnce) {
    WidgetWorld world;
    auto& field = world.Element({100.f, 100.f}, {300.f, 60.f}).AddComponent<TextInput>();
    field.characterLimit = 6;
    std::vector<std::string> ended;
    Connection c = field.onEndEdit().Connect([&](const std::string& t) { ended.push_back(t); });
    world.Step();
    world.Press({150.f, 120.f});
    ASSERT_TRUE(field.focused());
    // Without the newline seven characters are left and the limit of 6 drops the "!". The limit
    // counts characters, not bytes: the accented letter takes two bytes in UTF-8, so a byte limit
    // would lose the "z" too.
    world.engine.input().QueueText("Zo\u00eb\nxyz!");  // the newline is dropped, the limit cuts
    world.Step();
    EXPECT_EQ(field.text(), "Zo\u00ebxyz");
    world.engine.input().QueueKey("backspace", true);
    world.Step();
    world.engine.input().QueueKey("backspace", false);
    world.engine.input().QueueKey("return", true);
    world.Step();
    world.engine.input().QueueKey("return", false);
    EXPECT_EQ(ended, std::vector<std::string>{"Zo\u00ebxy"});
    EXPECT_FALSE(field.focused());

    world.Press({150.f, 120.f});
    // The point is outside the field's 100..400 by 100..160. A total of exactly two shows that
    // Enter and the lost focus each report once.
    world.Press({900.f, 600.f});  // focus lost: the edit ends again
    EXPECT_EQ(ended.size(), 2u);
}

TEST(DropDown, OpensOnAPressAndPicksTheOptionPressed) {
    WidgetWorld world;
    auto& dd = world.Element({100.f, 100.f}, {300.f, 56.f}).AddComponent<DropDown>();
    dd.options = {"Night", "Morning", "Sunset"};
    std::vector<int> values;
    Connection c = dd.onValueChanged().Connect([&](int v) { values.push_back(v); });
    world.Step();
    world.Press({150.f, 120.f});
    EXPECT_TRUE(dd.expanded());
    // Rows are as high as the box, 56, and start at its bottom edge, 156. The second covers
    // 212..268, so y = 222 picks index 1.
    world.Press({150.f, 156.f + 56.f + 10.f});  // the second row below the box
    EXPECT_FALSE(dd.expanded());
    EXPECT_EQ(dd.value(), 1);
    dd.SetValue(1);  // no change, no word
    dd.SetValue(9);  // clamped to the last
    // Just two reports are allowed: 1 from the pick and 2 from the clamped call, which sends the
    // value kept and not the 9 asked for.
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
}

TEST(ScrollList, DraggingSlidesTheContentAndTellsThePosition) {
    WidgetWorld world;
    SceneObject& viewport = world.Element({0.f, 300.f}, {400.f, 200.f});
    auto& list = viewport.AddComponent<ScrollList>();
    SceneObject& content = world.engine.CreateObject("Content", &viewport.transform());
    auto& rt = content.AddComponent<RectTransform>();
    rt.Place({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {1200.f, 200.f});  // 800 units to scroll
    list.content = &rt;
    std::vector<float> positions;
    Connection c = list.onValueChanged().Connect([&](float p) { positions.push_back(p); });
    world.Step();
    // The press gets its own frame inside the viewport, so the drag is measured from x = 300.
    world.engine.input().QueuePointer({300.f, 400.f}, true);
    world.Step();
    world.engine.input().QueuePointerMove({100.f, 400.f});  // 200 units left: a quarter on
    world.Step();
    // The content is 1200 wide in a 400 wide viewport, which leaves 800 to travel, and 200 / 800 =
    // 0.25.
    EXPECT_NEAR(list.normalizedPosition(), 0.25f, 1e-4f);
    EXPECT_NEAR(rt.offsetMin.x, -200.f, 1e-3f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.25f, 1e-4f);
    world.engine.input().QueuePointer({100.f, 400.f}, false);
    world.StepSeconds(2.0);
    EXPECT_FALSE(list.dragging());
    list.SetNormalizedPosition(3.f);
    EXPECT_FLOAT_EQ(list.normalizedPosition(), 1.f);
}

TEST(Joystick, ADragAnywhereInItsZoneGivesTheAxesAndKeysAddToThem) {
    WidgetWorld world;
    auto& stick = world.Element({0.f, 200.f}, {640.f, 520.f}).AddComponent<Joystick>();
    stick.radius = 100.f;
    world.Step();
    world.engine.input().QueuePointer({300.f, 500.f}, true);
    world.Step();
    // The stick's centre is where the press landed, not the middle of the zone. The offset is
    // about 111.8 long, more than the radius of 100, so the axes shrink to about 0.447 and 0.894
    // and keep their direction. Screen y grows downwards, so moving up gives a positive Vertical.
    world.engine.input().QueuePointerMove({350.f, 400.f});  // right 50, up 100
    world.Step();
    world.Step();
    EXPECT_NEAR(stick.Horizontal(), 50.f / std::hypot(50.f, 100.f), 1e-3f) << "clamped to the unit circle";
    EXPECT_NEAR(stick.Vertical(), 100.f / std::hypot(50.f, 100.f), 1e-3f);
    world.engine.input().QueuePointer({350.f, 400.f}, false);
    world.Step();
    world.Step();
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.f);
    // The pointer is up by now, so these values can come only from the key and the analogue axes.
    world.engine.input().QueueKey("a", true);
    world.engine.input().SetAnalogueAxes({0.f, 0.5f});
    world.Step();
    EXPECT_FLOAT_EQ(stick.Horizontal(), -1.f);
    EXPECT_FLOAT_EQ(stick.Vertical(), 0.5f) << "a gamepad stick feeds the same axes";
}

}  // namespace
}  // namespace horde
