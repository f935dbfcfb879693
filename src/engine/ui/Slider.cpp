#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace horde {

void Slider::SetValueWithoutNotify(float value) {
    _value = std::clamp(value, 0.f, 1.f);
    Refresh();
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    if (_value != before) _onValueChanged.Invoke(_value);
}

void Slider::Refresh() {
    if (Image* fill = fillImage.get()) fill->SetFillAmount(_value);
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = _value;
        handle->anchorMax.x = _value;
    }
}

bool Slider::IsPressable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const SceneObject* o = &sceneObject(); o; o = o->parentObject()) {
        if (const auto* group = o->GetComponent<FadingGroup>()) {
            if (!group->interactable || !group->blocksRaycasts) return false;
        }
    }
    return true;
}

bool Slider::Reaches(glm::vec2 point) const {
    // Its own branch (track, fill, knob), the panel it sits on, or its touch area beyond them.
    if (const UISystem* ui = engine().FindService<UISystem>()) return ui->Reaches(*this, point);
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    return rt && rt->screenRect().Contains(point);
}

float Slider::ValueAt(glm::vec2 point) const {
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return _value;
    const RectTransform::Rect box = rt->screenRect();
    const float width = box.max.x - box.min.x;
    return width > 0.f ? (point.x - box.min.x) / width : _value;
}

void Slider::EndDrag() {
    if (!_dragging) return;
    _dragging = false;
    _onRelease.Invoke(_value);
}

void Slider::OnDisable() { EndDrag(); }

void Slider::Update() {
    const InputState& input = engine().input();
    if (!_dragging) {
        if (!input.pointerDown() || !IsPressable() || !Reaches(input.pointerPosition())) return;
        _dragging = true;
    } else if (!IsPressable() || (input.pointerUp() && input.pointerDown())) {
        // A release and the next press in one frame end the drag where it was: the pointer's
        // position is the new press's, which belongs to whatever it landed on.
        EndDrag();
        return;
    }
    SetValue(ValueAt(input.pointerPosition()));
    if (!input.pointerHeld()) EndDrag();
}

}  // namespace horde
