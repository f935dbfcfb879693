#include "game/data/TeamNameColor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace horde {

namespace {
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Bisection over a one-way lift: the luminance grows with `amount`, so 24 halvings pin the
// smallest amount that reaches the floor well below a step of the 8-bit channels.
template <typename Step>
Color SmallestReaching(float minLuminance, Step step) {
    float lo = 0.f, hi = 1.f;
    if (TeamNameColor::RelativeLuminance(step(hi)) < minLuminance) return step(hi);
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        (TeamNameColor::RelativeLuminance(step(mid)) >= minLuminance ? hi : lo) = mid;
    }
    return step(hi);
}
}  // namespace

float TeamNameColor::RelativeLuminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float TeamNameColor::ContrastRatio(const Color& a, const Color& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color TeamNameColor::Over(const Color& front, const Color& back) {
    return Color(glm::vec3(front) * front.a + glm::vec3(back) * (1.f - front.a), 1.f);
}

Color TeamNameColor::Lift(Color color, float minLuminance) {
    if (RelativeLuminance(color) >= minLuminance) return color;
    const float alpha = color.a;
    const glm::vec3 base(color);
    const float peak = std::max({base.r, base.g, base.b});
    // Brighter first: the channels scaled up together until the strongest reaches 1.
    const glm::vec3 brightest = peak > 0.f ? base / peak : glm::vec3(1.f);
    const Color bright =
        SmallestReaching(minLuminance, [&](float t) { return Color(glm::mix(base, brightest, t), alpha); });
    if (RelativeLuminance(bright) >= minLuminance) return bright;
    // Then paler: mixed with white, which moves every channel towards 1 and keeps the hue.
    return SmallestReaching(minLuminance,
                            [&](float t) { return Color(glm::mix(brightest, glm::vec3(1.f), t), alpha); });
}

Color TeamNameColor::Get(int teamId) {
    static const std::array<Color, Constant::NumberOfPlayers> lifted = [] {
        std::array<Color, Constant::NumberOfPlayers> out{};
        for (int team = 1; team <= Constant::NumberOfPlayers; ++team) {
            out[static_cast<std::size_t>(team - 1)] = Lift(Constant::GetTeamColor(team, true), FloorLuminance);
        }
        return out;
    }();
    if (teamId < 1 || teamId > Constant::NumberOfPlayers) return Constant::GetTeamColor(teamId, true);
    return lifted[static_cast<std::size_t>(teamId - 1)];
}

}  // namespace horde
