#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace horde {

/// The on-screen joystick: a press anywhere in its zone (mouse or finger) sets the centre, and
/// dragging away from it gives the "Horizontal" and "Vertical" axes, full at `radius` pixels of
/// canvas. Keys (WASD, arrows) and a gamepad stick feed the same axes through the input layer.
class Joystick : public Component {
public:
    /// Canvas units of drag for a full axis.
    float radius = 90.f;

    void Update() override;
    void OnDisable() override;

    /// Combined axes, each in [-1, 1].
    float Horizontal() const;
    float Vertical() const;
    bool dragging() const { return _dragging; }
    /// Where the drag began and where the knob is now, in screen pixels (for drawing).
    glm::vec2 origin() const { return _origin; }
    glm::vec2 knob() const { return _knob; }

private:
    bool _dragging = false;
    glm::vec2 _origin{0.f};
    glm::vec2 _knob{0.f};
};

}  // namespace horde
