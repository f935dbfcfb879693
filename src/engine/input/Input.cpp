/*
 * Buffers key, pointer, touch and text events as they arrive and turns them into one frame's state
 * in Poll, which applies and empties the queues. The queries read what Poll left, so an event
 * queued after it stays unseen until the next Poll. Events are replayed in arrival order, which
 * lets a key press record the modifiers held at that moment. Axis values set from outside skip the
 * queues and count at once, and the static Input functions forward to the current engine's
 * InputState.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace horde {

void InputState::QueueKey(std::string_view name, bool down) { _keyQueue.push_back({std::string(name), down ? 1 : 0}); }
void InputState::QueueKeyRepeat(std::string_view name) { _keyQueue.push_back({std::string(name), 2}); }
void InputState::QueuePointer(glm::vec2 position, bool down, bool touch) {
    _pointerQueue.push_back({position, down ? 1 : 2, touch});
}
void InputState::QueuePointerMove(glm::vec2 position) { _pointerQueue.push_back({position, 0}); }
void InputState::QueueTouch(int fingerId, glm::vec2 position, Touch::Phase phase, bool drivesPointer) {
    _touchQueue.push_back({fingerId, position, phase, drivesPointer});
}

// Queues a release for each key, and for the pointer, that the last Poll left held, so the game
// sees ordinary up events at the next Poll. The analogue axes have no queue and drop to zero at
// once; the joystick axes stay as they were.
void InputState::ReleaseAll() {
    for (auto& k : _keys) {
        if (k.held) _keyQueue.push_back({k.name, 0});
    }
    if (_pointerHeld) _pointerQueue.push_back({_pointerPosition, 2});
    _analogue = {};
}

InputState::KeyState* InputState::FindKey(std::string_view name) {
    for (auto& k : _keys) {
        if (k.name == name) return &k;
    }
    return nullptr;
}
const InputState::KeyState* InputState::FindKey(std::string_view name) const {
    for (auto& k : _keys) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

void InputState::Poll() {
    _typed.swap(_textQueue);
    _textQueue.clear();
    for (auto& k : _keys) {
        // Down, up and repeat flags and the press count belong to one frame; `held` carries over.
        k.downFrame = k.upFrame = k.repeatFrame = false;
        k.presses = 0;
    }
    // A press and release queued in one frame leave downFrame and upFrame both set and held false,
    // so a quick tap is not lost.
    for (auto& e : _keyQueue) {
        KeyState* k = FindKey(e.name);
        if (!k) {
            _keys.push_back({e.name});
            // Taken after push_back, which may move the vector's elements.
            k = &_keys.back();
        }
        if (e.kind == 2) {
            // A repeat only counts for a key still held; it never makes a press of its own.
            if (k->held) {
                k->repeatFrame = true;
                ++k->presses;
                k->command = commandHeld();
                k->shift = shiftHeld();
            }
            continue;
        }
        const bool down = e.kind == 1;
        if (down && !k->held) {
            k->downFrame = true;
            ++k->presses;
            // Read after the queue's earlier events and before this key's own held flag changes:
            // Ctrl down, A down, Ctrl up, A up still gives A its command flag.
            k->command = commandHeld();
            k->shift = shiftHeld();
        }
        if (!down && k->held) k->upFrame = true;
        k->held = down;
    }
    _keyQueue.clear();

    _pointerDownFrame = _pointerUpFrame = false;
    for (auto& e : _pointerQueue) {
        _pointerPosition = e.position;
        if (e.kind == 1 && !_pointerHeld) {
            _pointerHeld = true;
            _pointerDownFrame = true;
            _pointerTouch = e.touch;
        } else if (e.kind == 2 && _pointerHeld) {
            _pointerHeld = false;
            _pointerUpFrame = true;
        }
    }
    _pointerQueue.clear();

    // Ended touches live for one frame; the rest carry over as stationary unless they moved.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (auto& t : _touches) t.phase = Touch::Phase::Stationary;
    for (auto& e : _touchQueue) {
        auto it =
            std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (it == _touches.end()) {
            if (e.phase == Touch::Phase::Ended) continue;
            _touches.push_back({e.fingerId, e.position, Touch::Phase::Began, e.drivesPointer});
        } else {
            it->position = e.position;
            // A finger that began and moved in one frame stays Began, at its newest position, so
            // readers do not miss the start; an end overrides even that.
            if (e.phase == Touch::Phase::Ended || it->phase != Touch::Phase::Began) it->phase = e.phase;
        }
    }
    _touchQueue.clear();
}

bool InputState::GetKey(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->held;
}
bool InputState::GetKeyDown(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->downFrame;
}
bool InputState::GetKeyUp(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && k->upFrame;
}
bool InputState::GetKeyRepeat(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && (k->downFrame || k->repeatFrame);
}
int InputState::GetKeyPresses(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k ? k->presses : 0;
}
bool InputState::commandHeld() const {
    return GetKey("left ctrl") || GetKey("right ctrl") || GetKey("left gui") || GetKey("right gui");
}
bool InputState::shiftHeld() const { return GetKey("left shift") || GetKey("right shift"); }
bool InputState::commandAtPress(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && (k->downFrame || k->repeatFrame) && k->command;
}
bool InputState::shiftAtPress(std::string_view name) const {
    const KeyState* k = FindKey(name);
    return k && (k->downFrame || k->repeatFrame) && k->shift;
}

bool InputState::TakeBack() {
    KeyState* k = FindKey("escape");
    if (!k || !k->downFrame) return false;
    // Only the down flag is cleared, so GetKey still reads Escape as held and its release is still
    // reported.
    k->downFrame = false;
    return true;
}

float InputState::GetAxis(std::string_view axis) const {
    float v = 0.f;
    if (axis == "Horizontal") {
        v = _joystick.x + _analogue.x + (GetKey("d") || GetKey("right") ? 1.f : 0.f) -
            (GetKey("a") || GetKey("left") ? 1.f : 0.f);
    } else if (axis == "Vertical") {
        v = _joystick.y + _analogue.y + (GetKey("w") || GetKey("up") ? 1.f : 0.f) -
            (GetKey("s") || GetKey("down") ? 1.f : 0.f);
    }
    // Clamped after the sum: a joystick at 0.6 plus D gives 1.6, cut to 1, while D and A alone
    // cancel to 0. D and the right arrow together count once, and an unknown axis name gives 0.
    return std::clamp(v, -1.f, 1.f);
}

bool Input::GetKey(std::string_view name) { return Engine::current().input().GetKey(name); }
bool Input::GetKeyDown(std::string_view name) { return Engine::current().input().GetKeyDown(name); }
bool Input::GetKeyUp(std::string_view name) { return Engine::current().input().GetKeyUp(name); }
bool Input::backPressed() { return Engine::current().input().backPressed(); }
float Input::GetAxis(std::string_view axis) { return Engine::current().input().GetAxis(axis); }

}  // namespace horde
