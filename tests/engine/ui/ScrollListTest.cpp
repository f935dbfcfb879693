/*
 * Tests a horizontal scroll list by setting its position directly and by flinging it with the
 * pointer. Positions run from 0 at the start down to minus the scrollable length, here -800, and
 * the normalized position maps that to 0..1. The shared world records each change the list
 * reports, so the tests can also check that a move to the same place stays silent.
 */
#include "engine/ui/ScrollList.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A 400-unit viewport over 1200 units of content on a 1280 x 720 canvas (canvas units are
/// pixels), so there are 800 units to scroll.
struct ListWorld : test::TestWorld {
    ListWorld() {
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& viewport = engine.CreateObject("Viewport", &canvas.transform());
        // Covers 0..400 x 300..500, so the fling's press at {300, 400} lands inside it.
        viewport.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, {0.f, 300.f}, {400.f, 200.f});
        list = &viewport.AddComponent<ScrollList>();
        SceneObject& contentObj = engine.CreateObject("Content", &viewport.transform());
        content = &contentObj.AddComponent<RectTransform>();
        content->Place({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {1200.f, 200.f});
        // The content is a child of the viewport, but the list is also told which rectangle to
        // move.
        list->content = content;
        told = list->onValueChanged().Connect([this](float p) { positions.push_back(p); });
        Step();
    }
    ScrollList* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> positions;
    Connection told;
};

TEST(ScrollList, PlacesTheContentInCanvasUnitsWithinTheScrollableRange) {
    struct Case {
        float x;
        float expected;
        const char* why;
    };
    const Case cases[] = {
        {-200.f, -200.f, "a quarter of the way"},
        {-800.f, -800.f, "the end: the content's right edge meets the viewport's"},
        {-950.f, -800.f, "past the end stops at the end"},
        {60.f, 0.f, "before the start stops at the start"},
    };
    for (const Case& c : cases) {
        ListWorld world;
        // The value is clamped before it is stored: -950 ends at -800 and 60 ends at 0.
        world.list->SetContentPosition(c.x);
        EXPECT_NEAR(world.list->contentPosition(), c.expected, 1e-3f) << c.why;
        // Scrolling must shift both horizontal offsets by the same amount; moving only one would
        // stretch the content.
        EXPECT_NEAR(world.content->offsetMax.x - world.content->offsetMin.x, 1200.f, 1e-3f)
            << c.why << ": keeps its width";
        // The sign flips because the content moves left as the list advances: -200 gives 200 / 800
        // = 0.25.
        EXPECT_NEAR(world.list->normalizedPosition(), -c.expected / 800.f, 1e-6f) << c.why;
        // The list starts at 0, so the request for 60, clamped to 0, is no move and is not
        // reported.
        EXPECT_EQ(world.positions.size(), c.expected == 0.f ? 0u : 1u) << c.why << ": told once per move, not for none";
    }
}

TEST(ScrollList, AMoveToWhereItAlreadyIsTellsNobody) {
    ListWorld world;
    world.list->SetContentPosition(-300.f);
    // The second call asks for the present position, so the record stays at one entry.
    world.list->SetContentPosition(-300.f);
    EXPECT_EQ(world.positions.size(), 1u);
}

TEST(ScrollList, StopMovementEndsTheRunOutOfAFling) {
    ListWorld world;
    world.engine.input().QueuePointer({300.f, 400.f}, true);
    world.Step();
    world.engine.input().QueuePointerMove({200.f, 400.f});  // 100 units in one frame: a fling
    world.Step();
    world.engine.input().QueuePointer({200.f, 400.f}, false);
    world.Step();
    // Taken after the frame with the release, so any further movement comes from the list's own
    // speed and not from the pointer.
    const float released = world.list->contentPosition();
    world.Step();
    // Further along means more negative. Without this check the test could pass on a list that
    // never ran on at all.
    ASSERT_LT(world.list->contentPosition(), released) << "left alone, the list runs on";

    world.list->StopMovement();
    const float stopped = world.list->contentPosition();
    // Thirty frames give leftover speed time to show, and the comparison is exact, so even a
    // slight drift fails.
    world.Step(30);
    EXPECT_EQ(world.list->contentPosition(), stopped);
}

}  // namespace
}  // namespace horde
