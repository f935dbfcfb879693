#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace horde {

class RectTransform;

/// A horizontal scroll list: dragging inside its viewport slides the content, and every change of
/// position is told as the normalised position (0 shows the start, 1 the end). Letting go keeps
/// a little of the drag's speed, which runs down.
class ScrollList : public Component {
public:
    void Update() override;

    /// The content that slides; its width comes from its rectangle.
    Ref<RectTransform> content;
    float normalizedPosition() const { return _position; }
    /// Moves the content to a normalised position (clamped to [0, 1]) and tells the listeners.
    void SetNormalizedPosition(float position);
    /// The content's left edge relative to the viewport's, canvas units: 0 at the start and
    /// negative as the list scrolls on (minus the scrollable width at the end).
    float contentPosition() const;
    /// Moves the content so that its left edge sits at `x` (held inside the scrollable range)
    /// and tells the listeners, like SetNormalizedPosition.
    void SetContentPosition(float x);
    /// Ends the run-out of a released drag; the list stays where it is.
    void StopMovement() { _velocity = 0.f; }
    bool dragging() const { return _dragging; }
    /// Per second, how much of the release speed is kept.
    float decelerationRate = 0.135f;

    Signal<float>& onValueChanged() { return _onValueChanged; }

private:
    float ScrollableWidth() const;
    void ApplyPosition();

    float _position = 0.f;
    float _velocity = 0.f;  // normalised units per second
    bool _dragging = false;
    float _lastPointerX = 0.f;
    Signal<float> _onValueChanged;
};

}  // namespace horde
