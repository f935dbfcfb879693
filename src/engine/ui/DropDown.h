#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"

namespace horde {

/// A drop-down: a press (a click or a tap) on its box opens the list of options below it, a
/// press on an option picks it and closes the list, and a press anywhere else closes the list
/// without reaching what lies under it; so does the Back key. A new value is told through `onValueChanged`. The box
/// opens only for a press that reaches it (nothing drawn over it, its groups interactable).
class DropDown : public Component {
public:
    void Update() override;
    void OnDisable() override;

    std::vector<std::string> options;
    int value() const { return _value; }
    /// Picks an option by index (clamped) and tells the listeners when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    bool expanded() const { return _expanded; }
    /// Opens the list (it then takes the next press); nothing happens without options.
    void Show();
    void Hide();
    /// Whether a press could open it now: active, interactable, and no group above it says no.
    bool IsPressable() const;
    /// Height of one option row of the open list, in canvas units; the list opens below.
    float itemHeight = 56.f;
    bool interactable = true;
    /// Height of one row of the open list in screen pixels: `itemHeight` at the canvas's scale,
    /// and never less than a fingertip (the UI system's touch size), so that every option takes
    /// a thumb on a phone. Drawing and hit testing both use it.
    float rowPixels() const;
    /// The option row `index` of the open list, in screen pixels.
    RectTransform::Rect RowRect(int index) const;

    Signal<int>& onValueChanged() { return _onValueChanged; }

private:
    /// The option row under a screen point of the open list, or -1.
    int RowAt(glm::vec2 point) const;

    int _value = 0;
    bool _expanded = false;
    Signal<int> _onValueChanged;
};

}  // namespace horde
