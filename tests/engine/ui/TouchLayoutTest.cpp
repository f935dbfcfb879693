#include "engine/ui/TouchLayout.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

using Rect = TouchLayout::Rect;

Rect R(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }

bool Holds(const Rect& outer, const Rect& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
           outer.max.y >= inner.max.y;
}

const Rect Screen = R(0.f, 0.f, 1000.f, 500.f);
constexpr float Finger = 44.f;

TEST(TouchLayout, EveryAreaHoldsItsDrawingIsFingerSizedAndOverlapsNoOther) {
    struct Case {
        std::vector<Rect> drawn;
        const char* reason;
    };
    const Case cases[] = {
        {{R(100, 100, 20, 20)}, "a small button alone grows to a fingertip around its middle"},
        {{R(100, 100, 200, 80)}, "a large button keeps what it draws"},
        {{R(100, 100, 28, 28), R(100, 134, 28, 28)},
         "the minimap's zoom pair, 6 apart: each grows away from the other"},
        {{R(100, 100, 30, 30), R(140, 100, 30, 30), R(180, 100, 30, 30)}, "a row of three small ones"},
        {{R(0, 0, 20, 20)}, "in a corner of the bounds: slides inside"},
        {{R(980, 490, 20, 10)}, "in the opposite corner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<Rect> areas;
        TouchLayout::Resolve(c.drawn, Finger, Screen, areas);
        ASSERT_EQ(areas.size(), c.drawn.size());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_TRUE(Holds(areas[i], c.drawn[i])) << "area " << i;
            EXPECT_TRUE(Holds(Screen, areas[i])) << "area " << i;
            EXPECT_GE(areas[i].size().x, Finger - 1e-3f) << "area " << i;
            EXPECT_GE(areas[i].size().y, Finger - 1e-3f) << "area " << i;
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                EXPECT_FALSE(TouchLayout::Overlap(areas[i], areas[j])) << i << " and " << j;
            }
        }
    }
}

TEST(TouchLayout, ASmallButtonGrowsEvenlyAndAPressBetweenTwoGoesToTheNearer) {
    std::vector<Rect> areas;
    TouchLayout::Resolve({R(100, 100, 20, 20)}, Finger, Screen, areas);
    // A pixel more than the fingertip, as a margin.
    EXPECT_FLOAT_EQ(areas[0].min.x, 87.5f);
    EXPECT_FLOAT_EQ(areas[0].max.x, 132.5f);

    // Two drawn 10 apart and too close for both to grow evenly: the cut lies in the gap between
    // their drawings, so neither takes a press on the other's drawing.
    TouchLayout::Resolve({R(100, 100, 30, 30), R(140, 100, 30, 30)}, Finger, Screen, areas);
    EXPECT_LE(areas[0].max.x, areas[1].min.x);
    EXPECT_GE(areas[0].max.x, 130.f);
    EXPECT_LE(areas[1].min.x, 140.f);
}

TEST(TouchLayout, OverlappingDrawingsAreLeftAsTheyAre) {
    // A field drawn over its panel's button: neither can be cut without cutting a drawing.
    std::vector<Rect> areas;
    TouchLayout::Resolve({R(100, 100, 200, 100), R(120, 120, 30, 30)}, Finger, Screen, areas);
    EXPECT_TRUE(Holds(areas[0], R(100, 100, 200, 100)));
    EXPECT_TRUE(Holds(areas[1], R(120, 120, 30, 30)));
}

TEST(TouchLayout, NoRoomLeavesTheAreasApartRatherThanOverlapping) {
    // Packed 4 apart: 34 each at most; they must not overlap even though they stay short.
    std::vector<Rect> areas;
    TouchLayout::Resolve({R(100, 100, 30, 30), R(134, 100, 30, 30), R(168, 100, 30, 30)}, Finger, Screen, areas);
    EXPECT_FALSE(TouchLayout::Overlap(areas[0], areas[1]));
    EXPECT_FALSE(TouchLayout::Overlap(areas[1], areas[2]));
    EXPECT_GE(areas[0].size().y, Finger) << "across the row there is room";
}

}  // namespace
}  // namespace horde
