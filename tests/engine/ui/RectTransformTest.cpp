/*
 * Checks where rectangles end up: anchored or stretched in a canvas, nested in one another, scaled
 * with the screen and moved in from unsafe edges. A rectangle is worked out from its parent's, up
 * to the canvas, whose scale then turns canvas units into pixels. The tests read rectangles
 * straight after setting them, without stepping a frame. All coordinates start at the top left
 * with y down.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace horde {
namespace {

constexpr float Tolerance = 1e-3f;

// The rectangle expression is evaluated once, into a local, and the four edges are compared
// separately so that a failure names the edge. The do-while makes the macro act as one statement.
#define EXPECT_RECT_NEAR(rect, minX, minY, maxX, maxY) \
    do {                                               \
        const RectTransform::Rect r_ = (rect);         \
        EXPECT_NEAR(r_.min.x, (minX), Tolerance);      \
        EXPECT_NEAR(r_.min.y, (minY), Tolerance);      \
        EXPECT_NEAR(r_.max.x, (maxX), Tolerance);      \
        EXPECT_NEAR(r_.max.y, (maxY), Tolerance);      \
    } while (0)

// One row of test input for either way of placing a rectangle. The flag says which fields count;
// the builders below leave the others at zero.
struct Placement {
    bool stretch;
    glm::vec2 anchor, pivot, position, size;  // for Place
    glm::vec4 margins;                        // for Stretch (left, top, right, bottom)
};

void Apply(RectTransform& rt, const Placement& p) {
    if (p.stretch) {
        rt.Stretch(p.margins);
    } else {
        rt.Place(p.anchor, p.pivot, p.position, p.size);
    }
}

// Has the same argument order as the member function of that name, so a table row reads like the
// call it stands for.
Placement Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    return {false, anchor, pivot, position, size, {}};
}
Placement Stretch(glm::vec4 margins) { return {true, {}, {}, {}, {}, margins}; }

TEST(RectTransform, PlaceAndStretchGiveTheirRectanglesOnTheCanvas) {
    struct Case {
        Placement placement;
        RectTransform::Rect expected;
        const char* reason;
    };
    // Canvas units, origin at the top left, y down, on a 1280 x 720 canvas.
    const Case cases[] = {
        {Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}), {{540, 320}, {740, 400}}, "centred"},
        {Place({1, 0}, {1, 0}, {-20, 20}, {100, 50}), {{1160, 20}, {1260, 70}}, "top right, 20 in from each edge"},
        {Place({0, 1}, {0, 1}, {10, -10}, {64, 64}), {{10, 646}, {74, 710}}, "bottom left, 10 in"},
        {Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {300, 40}), {{490, 0}, {790, 40}}, "a banner along the top"},
        {Stretch({0, 0, 0, 0}), {{0, 0}, {1280, 720}}, "the whole canvas"},
        {Stretch({10, 20, 30, 40}), {{10, 20}, {1250, 680}}, "margins left, top, right, bottom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new engine for each case; its screen is left at the default 1280 x 720, which the
        // expected numbers rely on.
        Engine engine;
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        RectTransform& rt = engine.CreateObject("Rect", &canvas.transform()).AddComponent<RectTransform>();
        // The position runs from the anchor point to the pivot. For the top right case the anchor
        // is (1280, 0), so the pivot is at (1260, 20); a pivot of (1, 0) is the rectangle's own
        // top right corner, so 100 x 50 covers 1160..1260 x 20..70.
        Apply(rt, c.placement);
        EXPECT_RECT_NEAR(rt.rect(), c.expected.min.x, c.expected.min.y, c.expected.max.x, c.expected.max.y);
        // At the reference size a canvas unit is one pixel, so both rectangles must agree.
        EXPECT_RECT_NEAR(rt.screenRect(), c.expected.min.x, c.expected.min.y, c.expected.max.x, c.expected.max.y);
    }
}

TEST(RectTransform, ANestedRectangleAnchorsToItsParentRectangle) {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& panel = engine.CreateObject("Panel", &canvas.transform());
    // Margins of 100 leave 100..1180 x 100..620. The panel's centre is still (640, 360), so the
    // centred child cannot tell panel from canvas; the corner child can, landing at 105 instead of
    // 5.
    panel.AddComponent<RectTransform>().Stretch({100, 100, 100, 100});
    // An object without a rectangle in between passes its parent's through.
    SceneObject& group = engine.CreateObject("Group", &panel.transform());
    RectTransform& centred = engine.CreateObject("Centred", &group.transform()).AddComponent<RectTransform>();
    centred.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform& corner = engine.CreateObject("Corner", &panel.transform()).AddComponent<RectTransform>();
    corner.Place({0, 0}, {0, 0}, {5, 5}, {10, 10});

    EXPECT_RECT_NEAR(panel.GetComponent<RectTransform>()->rect(), 100, 100, 1180, 620);
    EXPECT_RECT_NEAR(centred.rect(), 590, 310, 690, 410);
    EXPECT_RECT_NEAR(corner.rect(), 105, 105, 115, 115);
}

// Width and height each give a ratio to 1280 x 720, and the match value blends them by their
// logarithms. For 1920 x 720 the ratios are 1.5 and 1, so a match of 0.5 gives sqrt(1.5 x 1),
// about 1.225, where a plain average would give 1.25.
TEST(Canvas, ScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
        const char* reason;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 1.f, "the reference size"},
        {2560, 1440, 0.5f, 2.f, "twice the reference size"},
        {640, 360, 0.5f, 0.5f, "half"},
        {1920, 720, 0.f, 1.5f, "wider screen, following the width"},
        {1920, 720, 1.f, 1.f, "wider screen, following the height"},
        {1920, 720, 0.5f, std::sqrt(1.5f), "wider screen, blending both logarithmically"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Engine engine;
        engine.screen().width = c.width;
        engine.screen().height = c.height;
        SceneObject& root = engine.CreateObject("Canvas");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        // The canvas is the screen divided by the scale, so its size in units can differ from the
        // reference: 1920 x 720 at 1.5 is 1280 x 480 units.
        EXPECT_NEAR(canvas.size().x, static_cast<float>(c.width) / c.scale, Tolerance);
        EXPECT_NEAR(canvas.size().y, static_cast<float>(c.height) / c.scale, Tolerance);

        // A centred 200 x 80 rectangle keeps its layout and covers scale times the pixels.
        RectTransform& rt = engine.CreateObject("Rect", &root.transform()).AddComponent<RectTransform>();
        rt.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
        const RectTransform::Rect px = rt.screenRect();
        EXPECT_NEAR(px.center().x, c.width / 2.f, Tolerance);
        EXPECT_NEAR(px.center().y, c.height / 2.f, Tolerance);
        // The size in units is fixed, so only the scale changes the pixels: at scale 2 the
        // rectangle covers 400 x 160.
        EXPECT_NEAR(px.size().x, 200.f * c.scale, Tolerance);
        EXPECT_NEAR(px.size().y, 80.f * c.scale, Tolerance);
    }
}

}  // namespace
}  // namespace horde

namespace horde {
namespace {

TEST(RectTransformSafeArea, PlacedRectanglesMoveInFromANotchWhileBackdropsFillTheScreen) {
    Engine engine;  // 1280 x 720 pixels, one pixel a canvas unit
    // These insets leave 90..1240 x 0..700 of the 1280 x 720 screen, and the numbers below build
    // on those edges. There is no inset at the top.
    engine.screen().safeLeft = 90.f;
    engine.screen().safeRight = 40.f;
    engine.screen().safeBottom = 20.f;
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // The return type is spelled out because a lambda would otherwise deduce a plain value and not
    // a reference to the component.
    auto child = [&engine](SceneObject& parent, const char* name) -> RectTransform& {
        return engine.CreateObject(name, &parent.transform()).AddComponent<RectTransform>();
    };
    RectTransform& backdrop = child(canvas, "Backdrop");
    backdrop.Stretch();
    RectTransform& corner = child(backdrop.sceneObject(), "Corner");
    // The anchor is the bottom left of the backdrop's safe content, (90, 700). Moving 24 in from
    // both edges puts the pivot at (114, 676), and 100 x 50 extends right and up from there.
    corner.Place({0.f, 1.f}, {0.f, 1.f}, {24.f, -24.f}, {100.f, 50.f});
    RectTransform& inset = child(canvas, "Inset");
    // Unlike the backdrop, which has no margins, this one has them and so counts from the safe
    // edges: 90 + 10 = 100 on the left and 1240 - 10 = 1230 on the right.
    inset.Stretch({10.f, 10.f, 10.f, 10.f});
    RectTransform& right = child(inset.sceneObject(), "Right");
    // The inset panel already lies within the safe edges, so its child lines up with the panel's
    // own right edge at 1230 and is not moved in a second time.
    right.Place({1.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {50.f, 50.f});
    RectTransform& follower = child(backdrop.sceneObject(), "NameBar");
    follower.ignoreSafeArea = true;
    // The pivot is the middle of the bottom edge, so the position (30, 400) gives 30 - 30 = 0 to
    // 60 across and 390 to 400 down. With the safe area applied the left edge would move to 90.
    follower.Place({0.f, 0.f}, {0.5f, 1.f}, {30.f, 400.f}, {60.f, 10.f});

    EXPECT_RECT_NEAR(backdrop.rect(), 0.f, 0.f, 1280.f, 720.f);  // a backdrop still covers the notch
    // The backdrop keeps two rectangles: the one it covers and the safe one its children are laid
    // out in.
    EXPECT_RECT_NEAR(backdrop.contentRect(), 90.f, 0.f, 1240.f, 700.f);
    // Bottom-left, 24 in from the safe edges.
    EXPECT_RECT_NEAR(corner.rect(), 114.f, 626.f, 214.f, 676.f);
    // Margins count from the safe edges, and what sits inside lays out in the inset panel.
    EXPECT_RECT_NEAR(inset.rect(), 100.f, 10.f, 1230.f, 690.f);
    EXPECT_RECT_NEAR(right.rect(), 1180.f, 10.f, 1230.f, 60.f);
    // A point of the 3D view keeps the screen's coordinates.
    EXPECT_RECT_NEAR(follower.rect(), 0.f, 390.f, 60.f, 400.f);
}

TEST(RectTransformSafeArea, InsetsThatWouldLeaveNoRoomAreIgnored) {
    Engine engine;
    engine.screen().safeLeft = 500.f;
    engine.screen().safeRight = 500.f;  // 1000 of 1280 pixels: a bad report, not a notch
    SceneObject& canvas = engine.CreateObject("Canvas");
    Canvas& c = canvas.AddComponent<Canvas>();
    const glm::vec4 safe = c.safeArea();
    // The components are edges, not widths: x is the left edge and z the right one, so 0 and 1280
    // mean that both insets were dropped.
    EXPECT_FLOAT_EQ(safe.x, 0.f);
    EXPECT_FLOAT_EQ(safe.z, 1280.f);
    // The insets are valid again and the same canvas is asked once more, so the safe area must
    // follow the screen's current values instead of keeping the earlier answer.
    engine.screen().safeLeft = 100.f;
    engine.screen().safeRight = 0.f;
    engine.screen().width = 2560;  // twice the size: the inset is 50 canvas units
    engine.screen().height = 1440;
    EXPECT_FLOAT_EQ(c.safeArea().x, 50.f);
}

}  // namespace
}  // namespace horde
