/*
 * Maps a horizontal drag to a normalised position, and that to the content's offsets. Update()
 * either follows the drag, measuring a velocity, or lets that velocity run out after release. Both
 * paths go through SetNormalizedPosition(), which clamps, moves the content and only then
 * notifies, so listeners find it already in place.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace horde {

float ScrollList::ScrollableWidth() const {
    const RectTransform* viewport = sceneObject().GetComponent<RectTransform>();
    const RectTransform* c = content.get();
    if (!viewport || !c) return 0.f;
    return std::max(0.f, c->rect().size().x - viewport->rect().size().x);
}

void ScrollList::ApplyPosition() {
    RectTransform* c = content.get();
    if (!c) return;
    // Taken before the left edge moves, so that the content slides without changing size.
    const float width = c->offsetMax.x - c->offsetMin.x;
    // Content 1000 wide in a viewport of 400 can scroll 600, so position 0.5 puts the left edge at
    // -300.
    c->offsetMin.x = -_position * ScrollableWidth();
    c->offsetMax.x = c->offsetMin.x + width;
}

void ScrollList::SetNormalizedPosition(float position) {
    position = std::clamp(position, 0.f, 1.f);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (position == _position) return;
    _position = position;
    ApplyPosition();
    _onValueChanged.Invoke(_position);
}

float ScrollList::contentPosition() const {
    const RectTransform* c = content.get();
    return c ? c->offsetMin.x : 0.f;
}

void ScrollList::SetContentPosition(float x) {
    const float scrollable = ScrollableWidth();
    // Content that fits has no range to divide by and goes to the start.
    SetNormalizedPosition(scrollable > 0.f ? -x / scrollable : 0.f);
}

void ScrollList::Update() {
    const InputState& input = engine().input();
    const float dt = Time::unscaledDeltaTime();
    const RectTransform* viewport = sceneObject().GetComponent<RectTransform>();
    const float scrollable = ScrollableWidth();
    if (!viewport || scrollable <= 0.f) return;
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;

    if (input.pointerDown() && viewport->screenRect().Contains(input.pointerPosition())) {
        _dragging = true;
        _velocity = 0.f;
        _lastPointerX = input.pointerPosition().x;
    }
    if (_dragging && input.pointerHeld()) {
        // Converts screen pixels to canvas units, the unit of the scrollable width.
        const float dx = (input.pointerPosition().x - _lastPointerX) / scale;
        _lastPointerX = input.pointerPosition().x;
        // Dragging right shows what lies to the left: the position goes down.
        const float delta = -dx / scrollable;
        // Overwritten on each held frame with time elapsed, so the run-out starts from the latest
        // movement, not the drag's average.
        if (dt > 0.f) _velocity = delta / dt;
        SetNormalizedPosition(_position + delta);
        return;
    }
    _dragging = false;
    if (std::abs(_velocity) > 1e-3f && dt > 0.f) {
        SetNormalizedPosition(_position + _velocity * dt);
        // Raising the rate to dt makes the decay independent of frame rate: two steps of 0.5 s
        // keep as much speed as one of 1 s.
        _velocity *= std::pow(decelerationRate, dt);
        if (_position <= 0.f || _position >= 1.f) _velocity = 0.f;
    } else {
        _velocity = 0.f;
    }
}

}  // namespace horde
