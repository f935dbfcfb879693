#include "engine/render/SceneScaleGovernor.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

constexpr double OnTime = 1000.0 / 60.0;
constexpr double Late = 1000.0 / 30.0;

float Feed(SceneScaleGovernor& g, int frames, double ms, float floor = 0.5f) {
    float s = g.scale();
    for (int i = 0; i < frames; ++i) s = g.Frame(ms, floor);
    return s;
}

TEST(SceneScaleGovernor, LowersTheViewInStepsWhileFramesRunLateButNeverBelowTheFloor) {
    SceneScaleGovernor g;
    EXPECT_FLOAT_EQ(Feed(g, 29, Late), 1.f);  // one window is judged whole
    EXPECT_FLOAT_EQ(Feed(g, 1, Late), 0.85f);
    EXPECT_FLOAT_EQ(Feed(g, 30, Late), 0.85f * 0.85f);
    EXPECT_FLOAT_EQ(Feed(g, 600, Late, 0.667f), 0.667f);
}

TEST(SceneScaleGovernor, KeepsTheFullViewWhileFramesKeepTime) {
    SceneScaleGovernor g;
    EXPECT_FLOAT_EQ(Feed(g, 3600, OnTime), 1.f);
    // A frame now and then that misses the display's beat does not make a window late.
    for (int i = 0; i < 600; ++i) g.Frame(i % 30 == 0 ? Late : OnTime, 0.5f);
    EXPECT_FLOAT_EQ(g.scale(), 1.f);
}

TEST(SceneScaleGovernor, RaisesTheViewBackOnlyAfterThreeSecondsOnTime) {
    SceneScaleGovernor g;
    Feed(g, 60, Late);
    const float lowered = g.scale();
    EXPECT_FLOAT_EQ(Feed(g, 150, OnTime), lowered);
    EXPECT_GT(Feed(g, 30, OnTime), lowered);
    EXPECT_FLOAT_EQ(Feed(g, 6000, OnTime), 1.f);
}

TEST(SceneScaleGovernor, WaitsLongerBeforeEachRaiseThatDidNotHoldSoThePictureDoesNotPump) {
    SceneScaleGovernor g;
    Feed(g, 30, Late);
    // A machine that holds time at the lower size and falls behind at the higher one.
    int raises = 0;
    float last = g.scale();
    for (int i = 0; i < 60 * 60; ++i) {
        const float s = g.Frame(g.scale() > 0.86f ? Late : OnTime, 0.5f);
        if (s > last) ++raises;
        last = s;
    }
    // Unchecked, it would raise every 3.5 s (17 times a minute); backing off, a handful.
    EXPECT_LE(raises, 5);
    EXPECT_EQ(g.backoff(), 8);
}

TEST(SceneScaleGovernor, IgnoresHitchesThatSayNothingOfThePixels) {
    SceneScaleGovernor g;
    EXPECT_FLOAT_EQ(Feed(g, 300, 2000.0), 1.f);  // a hidden page, a lost context
    EXPECT_FLOAT_EQ(Feed(g, 300, 0.0), 1.f);
}

TEST(SceneScaleGovernor, AFloorThatRisesLiftsTheScaleAtOnce) {
    SceneScaleGovernor g;
    Feed(g, 600, Late, 0.3f);
    EXPECT_FLOAT_EQ(g.scale(), 0.3f);
    // The phone turned, or the page's pixel ratio changed: one CSS pixel now needs more.
    EXPECT_FLOAT_EQ(g.Frame(OnTime, 0.7f), 0.7f);
    EXPECT_FLOAT_EQ(g.Frame(OnTime, 1.f), 1.f);
}

}  // namespace
}  // namespace horde
