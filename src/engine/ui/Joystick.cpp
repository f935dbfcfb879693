#include "engine/ui/Joystick.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace horde {

void Joystick::Update() {
    InputState& input = engine().input();
    const RectTransform* zone = sceneObject().GetComponent<RectTransform>();
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;

    if (input.pointerDown()) {
        // A press that a button took is not a drag.
        const UISystem* ui = engine().FindService<UISystem>();
        const bool overButton = ui && ui->pointerOverButton();
        if (!overButton && (!zone || zone->screenRect().Contains(input.pointerPosition()))) {
            _dragging = true;
            _origin = _knob = input.pointerPosition();
        }
    }
    if (_dragging && input.pointerHeld()) {
        _knob = input.pointerPosition();
        glm::vec2 axes = (_knob - _origin) / (radius * scale);
        axes.y = -axes.y;  // screen y grows downwards, the axis up
        const float len = glm::length(axes);
        if (len > 1.f) axes /= len;
        input.SetJoystickAxes(axes);
    } else if (_dragging) {
        _dragging = false;
        input.SetJoystickAxes(glm::vec2(0.f));
    }
}

void Joystick::OnDisable() {
    if (_dragging) engine().input().SetJoystickAxes(glm::vec2(0.f));
    _dragging = false;
}

float Joystick::Horizontal() const { return engine().input().GetAxis("Horizontal"); }
float Joystick::Vertical() const { return engine().input().GetAxis("Vertical"); }

}  // namespace horde
