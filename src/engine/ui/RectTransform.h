#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace horde {

/// An axis-aligned rectangle in canvas units (origin at the top left, y down), anchored to its
/// parent's rectangle: the anchors are fractions of the parent, the offsets are added in canvas
/// units. A rectangle without a parent rectangle anchors to its canvas.
///
/// The screen's safe area (what no notch or rounded corner hides) is kept by the layout itself:
/// a rectangle that stretches over its parent exactly (a backdrop, a section's root) covers all of
/// it, out to the screen's edges, while everything placed or inset within it anchors to the
/// parent's safe part. So buttons, text and the HUD move in from a notch without any layout
/// saying so, and backdrops still fill the screen.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 offsetMin{-50.f};
    glm::vec2 offsetMax{50.f};
    /// Placed in the parent's whole rectangle, notch or not: for what follows a point of the 3D
    /// view (a name bar over a unit's head), whose position is already the screen's.
    bool ignoreSafeArea = false;

    /// Places a fixed-size rectangle: `anchor` picks the point of the parent (0..1 each way),
    /// `pivot` the point of this rectangle that sits there, moved by `position`.
    void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    /// Stretches over the parent with margins (left, top, right, bottom).
    void Stretch(glm::vec4 margins = glm::vec4(0.f));

    struct Rect {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
        bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
        glm::vec2 size() const { return max - min; }
        glm::vec2 center() const { return (min + max) * 0.5f; }
    };
    /// The rectangle in canvas units.
    Rect rect() const;
    /// The part of rect() that children anchor to: the safe part of the screen for a rectangle
    /// that stretches over the whole screen, else the rectangle itself.
    Rect contentRect() const;
    /// The rectangle in screen pixels.
    Rect screenRect() const;

private:
    void Layout(Rect& rect, Rect& content) const;
};

}  // namespace horde
