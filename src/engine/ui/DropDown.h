#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace horde {

/// A drop-down: a press opens the list of options, a press on an option picks it and closes
/// the list, and a new value is told through `onValueChanged`.
class DropDown : public Component {
public:
    void Update() override;

    std::vector<std::string> options;
    int value() const { return _value; }
    /// Picks an option by index (clamped) and tells the listeners when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    bool expanded() const { return _expanded; }
    void Show() { _expanded = true; }
    void Hide() { _expanded = false; }
    /// Height of one option row of the open list, in canvas units; the list opens below.
    float itemHeight = 56.f;
    bool interactable = true;

    Signal<int>& onValueChanged() { return _onValueChanged; }

private:
    int _value = 0;
    bool _expanded = false;
    Signal<int> _onValueChanged;
};

}  // namespace horde
