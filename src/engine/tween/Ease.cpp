/*
 * Turns a progress `t` into an eased value, with one formula per `Ease`, and converts eases to and
 * from their names. `EvaluateEase` settles both ends first, so the formulas only see values
 * strictly between 0 and 1. Out curves mirror their In curve as 1 - f(1 - t), and InOut curves
 * join two half-size halves at 0.5. Back and Elastic curves leave the 0..1 range on the way, so
 * callers must not count on the result staying inside it.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace horde {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// Overshoot of the Back eases: pulls back about 10 % of the range before leaving.
constexpr float BackC1 = 1.70158f;
// InOutBack halves each of its curves, so it needs a stronger pull: a dip of about 0.2 before
// halving leaves the same 10 %.
constexpr float BackC2 = BackC1 * 1.525f;
// One more than `BackC1`, so that InBack ends on `BackC3` - `BackC1` = 1.
constexpr float BackC3 = BackC1 + 1.f;
// Elastic period: three swings per cycle for In/Out, a tighter 4.5 for InOut.
constexpr float ElasticC4 = 2.f * Pi / 3.f;
constexpr float ElasticC5 = 2.f * Pi / 4.5f;

// Four parabolas that touch 1 where they meet. Since n = d * d, the first reaches 1 at t = 1/d;
// the next dips to 0.75 at 1.5/d and is back at 1 by 2/d, as 7.5625 * (0.5/2.75)^2 = 0.25. The
// later dips reach 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float PowIn(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}
float PowOut(float t, int power) { return 1.f - PowIn(1.f - t, power); }
// With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; both halves reach 0.5 in the
// middle.
float PowInOut(float t, int power) {
    return t < 0.5f ? PowIn(2.f * t, power) * 0.5f : 1.f - PowIn(2.f - 2.f * t, power) * 0.5f;
}

// A name's position is the numeric value of its `Ease`, and both conversions below rely on that,
// so a new ease must take the same place here as in the enum.
constexpr std::array<std::string_view, EaseCount> Names = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // Exact ends for every ease: Expo and Elastic only approach them, and a fade that ends at
    // 0.999 leaves a cover that still blocks the view.
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;

    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine: return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.f) * 0.5f;
        case Ease::InQuad: return PowIn(t, 2);
        case Ease::OutQuad: return PowOut(t, 2);
        case Ease::InOutQuad: return PowInOut(t, 2);
        case Ease::InCubic: return PowIn(t, 3);
        case Ease::OutCubic: return PowOut(t, 3);
        case Ease::InOutCubic: return PowInOut(t, 3);
        case Ease::InQuart: return PowIn(t, 4);
        case Ease::OutQuart: return PowOut(t, 4);
        case Ease::InOutQuart: return PowInOut(t, 4);
        case Ease::InQuint: return PowIn(t, 5);
        case Ease::OutQuint: return PowOut(t, 5);
        case Ease::InOutQuint: return PowInOut(t, 5);
        // Just above t = 0 this is about 2^-10, or 0.001, which is the small step left by the
        // exact end.
        case Ease::InExpo: return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo: return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                            : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) * 0.5f;
        // Negative until t is about 0.63 (`BackC1` / `BackC3`), lowest near -0.1.
        case Ease::InBack: return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + BackC3 * u * u * u + BackC1 * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.f * t;
            if (t < 0.5f) return u * u * ((BackC2 + 1.f) * u - BackC2) * 0.5f;
            const float v = u - 2.f;
            return (v * v * ((BackC2 + 1.f) * v + BackC2) + 2.f) * 0.5f;
        }
        case Ease::InElastic: return -std::exp2(10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * ElasticC4);
        case Ease::OutElastic: return std::exp2(-10.f * t) * std::sin((t * 10.f - 0.75f) * ElasticC4) + 1.f;
        // The phase offset makes the halves meet: at t = 0.5 the angle is -1.125 * 2π / 4.5 =
        // -π/2, so s = -1 and both sides give 0.5.
        case Ease::InOutElastic: {
            const float s = std::sin((20.f * t - 11.125f) * ElasticC5);
            return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * s) * 0.5f : std::exp2(-20.f * t + 10.f) * s * 0.5f + 1.f;
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    // Reached only by a value outside the enum; where asserts are disabled it eases linearly.
    assert(false && "EvaluateEase got a value outside the Ease enum: cast only from ParseEase");
    return t;
}

// The match is exact, case included: "InQuad" is found, "inquad" gives nothing.
std::optional<Ease> ParseEase(std::string_view name) {
    for (int i = 0; i < EaseCount; ++i) {
        if (Names[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    assert(i < Names.size() && "EaseName got a value outside the Ease enum");
    // A negative value becomes a huge index in the cast and fails this check too. `ParseEase` does
    // not accept "Unknown", so that result cannot be read back as an ease.
    return i < Names.size() ? Names[i] : std::string_view("Unknown");
}

}  // namespace horde
