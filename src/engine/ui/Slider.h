#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace horde {

class Image;
class RectTransform;

/// A horizontal slider from 0 at its left end to 1 at its right. A press on it sets the value
/// from where the pointer is along it, and dragging on from that press keeps setting it, also
/// when the pointer strays off the slider. Each new value goes to `onValueChanged`; the end of
/// the press (or the slider going away mid-drag) goes to `onRelease`, the moment to keep it.
class Slider : public Component {
public:
    void Update() override;
    void OnDisable() override;

    float value() const { return _value; }
    /// Clamped to [0, 1]; tells `onValueChanged` when the value changes.
    void SetValue(float value);
    /// Clamped to [0, 1], telling nobody, as a screen does when it opens.
    void SetValueWithoutNotify(float value);
    /// True from a press on the slider until it ends.
    bool dragging() const { return _dragging; }

    Signal<float>& onValueChanged() { return _onValueChanged; }
    Signal<float>& onRelease() { return _onRelease; }
    /// Whether a press could move it now: active, interactable, and no group above it says no.
    bool IsPressable() const;

    bool interactable = true;
    /// Drawn filled up to the value (a horizontal fill), if set.
    Ref<Image> fillImage;
    /// The knob: its horizontal anchors are moved to the value, so it sits where the fill ends.
    Ref<RectTransform> handleRect;

private:
    void Refresh();
    /// A press at `point` (screen pixels) lands on it: inside its rectangle and not caught by
    /// anything drawn over it.
    bool Reaches(glm::vec2 point) const;
    /// The value under the pointer at `point`.
    float ValueAt(glm::vec2 point) const;
    void EndDrag();

    float _value = 0.f;
    bool _dragging = false;
    Signal<float> _onValueChanged;
    Signal<float> _onRelease;
};

}  // namespace horde
