/*
 * Checks the easing curves against reference values at the ends and the middle, then by the
 * symmetry between the In, Out and InOut forms of each family, and finally by turning each name
 * back into its value. The reference table pins single points, while the symmetry test compares
 * the forms at 39 points between the ends.
 */
#include "engine/tween/Ease.h"

#include <string>

#include <gtest/gtest.h>

namespace horde {
namespace {

struct EaseCase {
    Ease ease;
    float atHalf;
    const char* reason;
};

TEST(Ease, HitsReferenceValuesAndExactEnds) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, "identity"},
        {Ease::InSine, 0.29289322f, "1 - cos(pi/4)"},
        {Ease::OutSine, 0.70710678f, "sin(pi/4)"},
        {Ease::InOutSine, 0.5f, "half-way by symmetry"},
        {Ease::InQuad, 0.25f, "t^2"},
        {Ease::OutQuad, 0.75f, "the default ease: 1 - (1-t)^2"},
        {Ease::InOutQuad, 0.5f, "half-way by symmetry"},
        {Ease::InCubic, 0.125f, "airstrike bomb fall: t^3"},
        {Ease::OutCubic, 0.875f, "1 - (1-t)^3"},
        {Ease::InQuart, 0.0625f, "t^4"},
        {Ease::OutQuart, 0.9375f, "warning blink: 1 - (1-t)^4"},
        {Ease::InOutQuart, 0.5f, "half-way by symmetry"},
        {Ease::InQuint, 0.03125f, "t^5"},
        {Ease::OutQuint, 0.96875f, "1 - (1-t)^5"},
        {Ease::InExpo, 0.03125f, "2^(10t - 10)"},
        {Ease::OutExpo, 0.96875f, "1 - 2^(-10t)"},
        {Ease::InOutExpo, 0.5f, "half-way by symmetry"},
        {Ease::InCirc, 0.13397460f, "1 - sqrt(1 - t^2)"},
        {Ease::OutCirc, 0.86602540f, "sqrt(1 - (t-1)^2)"},
        {Ease::InBack, -0.0876975f, "pulls back below 0 before leaving"},
        {Ease::OutBack, 1.0876975f, "overshoots above 1 before settling"},
        {Ease::InOutBack, 0.5f, "half-way by symmetry"},
        {Ease::InElastic, -0.015625f, "swings below 0, amplitude 2^-5 at half"},
        {Ease::OutElastic, 1.015625f, "swings above 1, amplitude 2^-5 at half"},
        {Ease::InOutElastic, 0.5f, "half-way by symmetry"},
        {Ease::InBounce, 0.234375f, "mirror of OutBounce"},
        {Ease::OutBounce, 0.765625f, "second bounce, 7.5625 (t - 1.5/2.75)^2 + 0.75"},
        {Ease::InOutBounce, 0.5f, "half-way by symmetry"},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + ": " + c.reason);
        // The ends are compared exactly because the formulas alone can miss them: 2^(10t - 10)
        // gives about 0.00098 at t = 0, not 0.
        EXPECT_EQ(EvaluateEase(c.ease, 0.f), 0.f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.f), 1.f);
        // OutBounce traced: 0.5 - 1.5/2.75 is about -0.04545, its square times 7.5625 is 0.015625,
        // and adding 0.75 gives 0.765625.
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
        // Progress outside [0, 1] is clamped, not extrapolated.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.f);
        // Unclamped, InQuad would give 2.25 here.
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.f);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
    // Catches a wrong sign or constant anywhere along the curve, not only at the sampled points.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(std::string(EaseName(f[0])));
        // The ends are left out, as the test above compares them exactly; i = 20 is the middle.
        for (int i = 1; i < 40; ++i) {
            const float t = static_cast<float>(i) / 40.f;
            // An Out ease is its In ease turned by half a circle. For t = 0.25, InQuad(0.75) is
            // 0.5625 and OutQuad(0.25) is 1 - 0.75^2 = 0.4375, the same as 1 - 0.5625.
            EXPECT_NEAR(EvaluateEase(f[1], t), 1.f - EvaluateEase(f[0], 1.f - t), 1e-4f) << t;
            // An InOut ease must map onto itself under the same turn, which also forces 0.5 at the
            // middle.
            EXPECT_NEAR(EvaluateEase(f[2], t), 1.f - EvaluateEase(f[2], 1.f - t), 1e-4f) << t;
        }
    }
}

TEST(Ease, ParsesEveryNameBackToItsValueAndRejectsOthers) {
    // Walks the enum by number, so its values must run from 0 to EaseCount - 1 without gaps. A
    // name that fails to parse gives nullopt, which equals no ease.
    for (int i = 0; i < EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease) << EaseName(ease);
    }
    EXPECT_EQ(ParseEase("OutQuart"), Ease::OutQuart);
    EXPECT_EQ(ParseEase("outquart"), std::nullopt);  // names are exact, as content writes them
    EXPECT_EQ(ParseEase("OutQuart "), std::nullopt);
    EXPECT_EQ(ParseEase(""), std::nullopt);
}

}  // namespace
}  // namespace horde
