#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace horde {

class Engine;

/// A screen-space canvas. Its layout is authored for a reference size (a phone in landscape) and
/// scaled to the drawable by blending the width and height ratios, so it adapts to any aspect.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.f, 720.f};
    /// 0 follows the width, 1 the height, 0.5 blends both (logarithmically).
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher order draw later and so receive the pointer first.
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    /// The canvas size in canvas units.
    glm::vec2 size() const;
    /// The part of the canvas that no notch, rounded corner or system bar hides, in canvas units
    /// (min corner, max corner). Rectangles anchored to the canvas lay out inside it.
    glm::vec4 safeArea() const;

    /// Fills `out` with the canvases that are shown (active, enabled, not inside another canvas,
    /// which draws and takes presses for them), in drawing order: by sortingOrder, ties in scene
    /// order. Drawing and hit testing both read this, so what takes a press is what is drawn.
    static void CollectShown(Engine& engine, std::vector<Canvas*>& out);
};

}  // namespace horde
