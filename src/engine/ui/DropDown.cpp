/*
 * Runs the box and its list as a two-state control driven by Update(). While closed, a press that
 * reaches the box calls Show(), which registers this object with the UISystem as the open
 * drop-down. While open, the next press is taken here whatever it hits: RowAt() turns it into a
 * row or -1, and the list closes. RowRect() and RowAt() both build on rowPixels() and the bottom
 * edge of the box, so their geometry has to change together.
 */
#include "engine/ui/DropDown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace horde {

void DropDown::SetValueWithoutNotify(int index) {
    // The empty case comes first because the upper bound would be -1, and std::clamp is undefined
    // when its bounds cross. With three options, index 7 becomes 2.
    _value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void DropDown::SetValue(int index) {
    const int before = _value;
    SetValueWithoutNotify(index);
    // Compares the clamped result, so asking for index 9 while the last option is already chosen
    // tells nobody.
    if (_value != before) _onValueChanged.Invoke(_value);
}

bool DropDown::IsPressable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const SceneObject* o = &sceneObject(); o; o = o->parentObject()) {
        if (auto* g = o->GetComponent<FadingGroup>()) {
            if (!g->interactable || !g->blocksRaycasts) return false;
        }
    }
    return true;
}

void DropDown::Show() {
    if (options.empty()) return;
    _expanded = true;
    // The open list hangs over whatever lies below the box; the UI routes the next press here.
    engine().Service<UISystem>().SetOpenDropDown(this);
}

void DropDown::Hide() {
    _expanded = false;
    // Clears the registration only when it is this list's own, so hiding one drop-down leaves
    // another's open list registered.
    if (UISystem* ui = engine().FindService<UISystem>(); ui && ui->openDropDown() == this) ui->SetOpenDropDown(nullptr);
}

// A window that hides with its list open opens again with it closed.
void DropDown::OnDisable() { Hide(); }

float DropDown::rowPixels() const {
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    const float row = itemHeight * (canvas ? canvas->scaleFactor() : 1.f);
    const UISystem* ui = engine().FindService<UISystem>();
    const float finger = ui ? ui->touchSizePoints * engine().screen().pixelsPerPoint : 0.f;
    return std::max(row, finger);
}

RectTransform::Rect DropDown::RowRect(int index) const {
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return {};
    const RectTransform::Rect box = rt->screenRect();
    const float row = rowPixels();
    RectTransform::Rect r;
    r.min = {box.min.x, box.max.y + row * static_cast<float>(index)};
    r.max = {box.max.x, r.min.y + row};
    return r;
}

int DropDown::RowAt(glm::vec2 p) const {
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return -1;
    const RectTransform::Rect box = rt->screenRect();
    // The open list hangs below the box, one row per option.
    const float row = rowPixels();
    // The bottom edge itself still counts as the box, and a zero row height is turned away before
    // the division.
    if (p.x < box.min.x || p.x > box.max.x || p.y <= box.max.y || row <= 0.f) return -1;
    // With the box ending at y = 100 and rows of 40 pixels, a press at y = 190 gives 90 / 40, cut
    // to row 2.
    const int index = static_cast<int>((p.y - box.max.y) / row);
    return index < static_cast<int>(options.size()) ? index : -1;
}

void DropDown::Update() {
    const InputState& input = engine().input();
    if (!input.pointerDown()) return;
    const glm::vec2 p = input.pointerPosition();
    if (_expanded) {
        const int index = interactable ? RowAt(p) : -1;
        // Closes before the value changes, so a listener that calls Show() again is not undone by
        // this Hide().
        Hide();
        if (index >= 0) SetValue(index);
        return;
    }
    if (!IsPressable()) return;
    const UISystem* ui = engine().FindService<UISystem>();
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    const bool reaches = ui ? ui->Reaches(*this, p) : rt && rt->screenRect().Contains(p);
    if (reaches) Show();
}

}  // namespace horde
