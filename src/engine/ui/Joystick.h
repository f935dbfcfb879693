#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class SceneObject;

/// The on-screen joystick: a press anywhere in its zone (mouse or finger) sets the centre, and
/// dragging away from it gives the "Horizontal" and "Vertical" axes, full at `radius` units of
/// canvas. A press on a button, or on anything drawn by a canvas other than the joystick's own
/// (a dialog over the game), is not a drag; a press held while the stick was hidden steers from
/// where it is once the stick shows. On a touch screen any finger can steer, so one
/// thumb steers while the other presses buttons. Keys (WASD, arrows) and a gamepad stick feed
/// the same axes through the input layer.
class Joystick : public Component {
public:
    /// Canvas units of drag for a full axis.
    float radius = 90.f;
    /// The picture of the stick at rest, shown while nobody drags and hidden during a drag,
    /// which draws the live stick where the drag began: one stick on screen at a time.
    Ref<SceneObject> restingStick;

    void OnEnable() override;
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
    /// A press at `point` starts a drag: inside the zone and not taken by other UI.
    bool StartsDrag(glm::vec2 point) const;
    void ShowResting(bool show);

    bool _dragging = false;
    // Just shown: a press already held (a thumb put down while the controls were hidden, as
    // during the countdown) takes the stick from where it is now.
    bool _pickUpHeld = false;
    int _finger = -1;  // the extra finger that drags, or -1 for the pointer
    glm::vec2 _origin{0.f};
    glm::vec2 _knob{0.f};
};

}  // namespace horde
