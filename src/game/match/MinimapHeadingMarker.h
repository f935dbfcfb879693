#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class RectTransform;
class SceneObject;

/// Shows on the minimap which way the player's boss faces: a pointer of dots that runs out from
/// the boss's mark in the middle of the map, turned as the boss turns. The direction is the
/// boss's heading seen through the minimap's own camera, so it holds however that camera is
/// turned.
class MinimapHeadingMarker : public Component {
public:
    void LateUpdate() override;

    /// The facing the pointer shows, as a unit direction on the map (y down); zero before any.
    glm::vec2 shownDirection() const { return _direction; }

    /// The pointer's dots, nearest the middle first, each `spacing` canvas units farther out.
    std::vector<Ref<RectTransform>> _rtDots;
    /// The minimap camera's object.
    Ref<SceneObject> _objCamera;
    /// Canvas units from the middle to the first dot, and between the dots.
    float start = 12.f;
    float spacing = 6.f;

private:
    glm::vec2 _direction{0.f};
};

}  // namespace horde
