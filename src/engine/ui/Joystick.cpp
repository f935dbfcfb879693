#include "engine/ui/Joystick.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace horde {

namespace {
/// The canvas that draws `o`: the outermost enabled one around it (nested canvases draw as
/// part of their outer one).
const Canvas* DrawingCanvas(const SceneObject& o) {
    const Canvas* found = nullptr;
    for (const SceneObject* p = &o; p; p = p->parentObject()) {
        if (const Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) found = c;
    }
    return found;
}
}  // namespace

bool Joystick::StartsDrag(glm::vec2 point) const {
    const RectTransform* zone = sceneObject().GetComponent<RectTransform>();
    if (zone && !zone->screenRect().Contains(point)) return false;
    const UISystem* ui = engine().FindService<UISystem>();
    // A press in a small button's touch area is the button's, not a drag.
    if (ui && ui->TouchTargetAt(point)) return false;
    const Graphic* hit = ui ? ui->HitTest(point) : nullptr;
    if (!hit) return true;
    // The HUD's own panels (ranking, minimap) lie under the thumb and do not stop a drag; a
    // button does, and so does whatever another canvas draws over the game.
    if (const Button* b = hit->sceneObject().GetComponentInParent<Button>(); b && b->IsPressable()) return false;
    return DrawingCanvas(hit->sceneObject()) == DrawingCanvas(sceneObject());
}

void Joystick::ShowResting(bool show) {
    if (SceneObject* rest = restingStick.get(); rest && rest->activeSelf() != show) rest->SetActive(show);
}

void Joystick::Update() {
    InputState& input = engine().input();
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;

    const bool pickUp = _pickUpHeld && input.pointerHeld();
    _pickUpHeld = false;
    if (!_dragging) {
        if ((input.pointerDown() || pickUp) && StartsDrag(input.pointerPosition())) {
            _dragging = true;
            _finger = -1;
            _origin = _knob = input.pointerPosition();
        } else {
            for (const Touch& t : input.touches()) {
                if (t.drivesPointer || t.phase != Touch::Phase::Began || !StartsDrag(t.position)) continue;
                _dragging = true;
                _finger = t.fingerId;
                _origin = _knob = t.position;
                break;
            }
        }
    }
    bool held = false;
    if (_dragging && _finger < 0) {
        held = input.pointerHeld();
        if (held) _knob = input.pointerPosition();
    } else if (_dragging) {
        for (const Touch& t : input.touches()) {
            if (t.fingerId != _finger) continue;
            held = t.phase != Touch::Phase::Ended;
            _knob = t.position;
        }
    }
    if (held) {
        glm::vec2 axes = (_knob - _origin) / (radius * scale);
        axes.y = -axes.y;  // screen y grows downwards, the axis up
        const float len = glm::length(axes);
        if (len > 1.f) axes /= len;
        input.SetJoystickAxes(axes);
    } else if (_dragging) {
        _dragging = false;
        input.SetJoystickAxes(glm::vec2(0.f));
    }
    ShowResting(!_dragging);
}

void Joystick::OnEnable() { _pickUpHeld = true; }

void Joystick::OnDisable() {
    if (_dragging) engine().input().SetJoystickAxes(glm::vec2(0.f));
    _dragging = false;
    ShowResting(true);
}

float Joystick::Horizontal() const { return engine().input().GetAxis("Horizontal"); }
float Joystick::Vertical() const { return engine().input().GetAxis("Vertical"); }

}  // namespace horde
