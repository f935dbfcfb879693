#pragma once

#include <optional>
#include <string_view>

namespace horde {

/// The shape of a tween's progress over one cycle. Every ease maps 0 to 0 and 1 to 1; Back and
/// Elastic overshoot in between (values below 0 or above 1), the others stay inside [0, 1].
/// Names are the ones content and code use ("OutQuad", "InCubic", "OutQuart").
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// What a tween uses when nobody sets an ease.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Number of values in `Ease`, for tables that walk all of them.
inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Eased progress for linear progress `t`; `t` is clamped to [0, 1] first, and the ends are exact.
float EvaluateEase(Ease ease, float t);

/// The ease of that exact name ("InCubic"); empty for an unknown name, which the caller reports.
std::optional<Ease> ParseEase(std::string_view name);

std::string_view EaseName(Ease ease);

}  // namespace horde
