#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class RectTransform;
class SceneObject;

/// Shows on the minimap which way the player's boss faces: an arrowhead out of the boss's mark in
/// the middle of the map, turned as the boss turns. The map draws units as plain dots, so the
/// HUD builds the arrowhead from discs laid over one another, dark rims under them. The
/// direction is the boss's heading seen through the minimap's own camera, so it holds however
/// that camera is turned.
class MinimapHeadingMarker : public Component {
public:
    void LateUpdate() override;

    /// The facing the pointer shows, as a unit direction on the map (y down); zero before any.
    glm::vec2 shownDirection() const { return _direction; }

    /// The pointer's parts. Part i sits at `_dotOffsets[i]`: canvas units along the heading from
    /// the middle and across it (to the heading's right on screen). A part without an offset
    /// sits on the heading, `start` out and each one after `spacing` farther.
    std::vector<Ref<RectTransform>> _rtDots;
    std::vector<glm::vec2> _dotOffsets;
    /// The minimap camera's object.
    Ref<SceneObject> _objCamera;
    float start = 12.f;
    float spacing = 6.f;

private:
    glm::vec2 _direction{0.f};
    glm::vec2 _placedDirection{0.f};  // the direction the parts were last placed for
};

}  // namespace horde
