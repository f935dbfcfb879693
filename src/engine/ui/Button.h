#pragma once

#include <functional>
#include <vector>
#include "engine/core/Component.h"

#include "engine/core/Signal.h"

namespace horde {

/// A button: a press and release over it (or over a graphic of its object's branch) clicks it.
class Button : public Component {
public:
    bool interactable = true;
    Signal<>& onClick() { return _onClick; }
    /// Subscribes for as long as the button lives (a layout's own wiring).
    void AddListener(std::function<void()> listener) { _listeners.push_back(_onClick.Connect(std::move(listener))); }

    /// Whether a pointer could press it now: active, interactable, and no group above it says no.
    bool IsPressable() const;
    /// Clicks it as a press would (tests, keyboard shortcuts); nothing happens if not pressable.
    bool Click();
    bool pressed() const { return _pressed; }

private:
    friend class UISystem;
    Signal<> _onClick;
    std::vector<Connection> _listeners;
    bool _pressed = false;
};

}  // namespace horde
