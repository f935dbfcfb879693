#pragma once

#include <glm/glm.hpp>

#include "game/data/Constant.h"

namespace horde {

/// Team colours made readable as text. Several team colours are too dark (team 1's red,
/// team 9's blue) or too close to the panels' own darkness to read as a name, so names drawn
/// in team colours are lifted to a lightness floor: first the colour is brightened as it is
/// (its hue and saturation kept), and only when that is not enough is it mixed with white (its
/// hue still kept). Every background such a name is drawn on stays at or below
/// `MaxBackgroundLuminance`, and the names get a dark outline, so each of the ten colours keeps
/// a contrast of at least `MinContrast` against what lies right behind it.
class TeamNameColor {
public:
    /// The colour for a name of `teamId` on a dark background: the team's highlighted colour
    /// lifted to the floor. Ids outside the table give white, as the team table does. The ten
    /// colours are worked out once.
    static Color Get(int teamId);
    /// `color` lifted so that its relative luminance reaches `minLuminance`, hue kept.
    static Color Lift(Color color, float minLuminance);

    /// WCAG relative luminance of an sRGB colour (alpha ignored).
    static float RelativeLuminance(const Color& color);
    /// WCAG contrast ratio of two colours, 1 to 21.
    static float ContrastRatio(const Color& a, const Color& b);
    /// `front` (straight alpha) laid over the opaque `back`.
    static Color Over(const Color& front, const Color& back);

    static constexpr float MinContrast = 4.5f;
    /// The lightest background a team-coloured name is drawn on (the panels behind the ranking
    /// and the result rows, composited over a white world, and the names' own outline).
    static constexpr float MaxBackgroundLuminance = 0.02f;
    /// The luminance a name needs for `MinContrast` over the lightest allowed background.
    static constexpr float FloorLuminance = MinContrast * (MaxBackgroundLuminance + 0.05f) - 0.05f;
    /// The outline drawn round team-coloured names, and its width in canvas units.
    static constexpr Color OutlineColor{0.f, 0.f, 0.f, 0.9f};
    static constexpr float OutlineWidth = 1.5f;
};

}  // namespace horde
