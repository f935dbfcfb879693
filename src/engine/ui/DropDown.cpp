#include "engine/ui/DropDown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace horde {

void DropDown::SetValueWithoutNotify(int index) {
    _value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void DropDown::SetValue(int index) {
    const int before = _value;
    SetValueWithoutNotify(index);
    if (_value != before) _onValueChanged.Invoke(_value);
}

void DropDown::Update() {
    const InputState& input = engine().input();
    if (!interactable || !input.pointerDown()) return;
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return;
    const RectTransform::Rect box = rt->screenRect();
    const glm::vec2 p = input.pointerPosition();
    if (!_expanded) {
        if (box.Contains(p)) _expanded = true;
        return;
    }
    // The open list hangs below the box, one row per option.
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    const float row = itemHeight * (canvas ? canvas->scaleFactor() : 1.f);
    if (p.x >= box.min.x && p.x <= box.max.x && p.y > box.max.y) {
        const int index = static_cast<int>((p.y - box.max.y) / row);
        if (index < static_cast<int>(options.size())) SetValue(index);
    }
    _expanded = false;
}

}  // namespace horde
