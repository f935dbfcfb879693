#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace horde {

/// One finger (or the mouse, which acts as finger 0).
struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int fingerId = 0;
    glm::vec2 position{0.f};  // pixels, origin at the top left of the drawable
    Phase phase = Phase::Began;
    /// This finger also drives the pointer (the mouse, or a phone's first finger down), so the
    /// widgets that read the pointer already see it; the others are extra fingers.
    bool drivesPointer = false;
};

/// The state of keys, pointer and touches for the current frame. Platform backends (and tests)
/// queue events; the engine applies them at the start of each frame, so a whole frame sees one
/// consistent picture. Keys are named in lower case ("escape", "w", "left", "space").
class InputState {
public:
    // --- queued by the window backend or by tests ---
    void QueueKey(std::string_view name, bool down);
    /// The system's auto-repeat of a held key (a held arrow or Backspace keeps acting).
    void QueueKeyRepeat(std::string_view name);
    /// `touch`: a finger, not a mouse, makes this press (a phone's field selects all on focus).
    void QueuePointer(glm::vec2 position, bool down, bool touch = false);
    void QueuePointerMove(glm::vec2 position);
    void QueueTouch(int fingerId, glm::vec2 position, Touch::Phase phase, bool drivesPointer = false);
    /// Text typed since the last frame (UTF-8), for the focused text input.
    void QueueText(std::string_view utf8) { _textQueue.append(utf8); }
    /// A gamepad stick or other analogue source for the movement axes, each in [-1, 1].
    void SetAnalogueAxes(glm::vec2 axes) { _analogue = axes; }
    /// The on-screen joystick's contribution to the movement axes, each in [-1, 1].
    void SetJoystickAxes(glm::vec2 axes) { _joystick = axes; }
    void ReleaseAll();

    /// Applies what was queued since the last frame.
    void Poll();

    // --- read by the game ---
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    /// Pressed in this frame, or repeated by the system while held: for keys that act again
    /// while held down, such as the arrows and Backspace in a text field.
    bool GetKeyRepeat(std::string_view name) const;
    /// How many times `name` went down or repeated in this frame: quick typing (or a browser
    /// that hands over its events in bursts) can press Backspace twice within one frame.
    int GetKeyPresses(std::string_view name) const;
    /// Either Ctrl key (or, on a Mac keyboard, Command) is held: shortcuts such as Ctrl+A.
    bool commandHeld() const;
    bool shiftHeld() const;
    /// Whether Ctrl/Command or Shift was held when `name` went down (or last repeated) in this
    /// frame. A quick Ctrl+A can press and let go of both keys within one frame, so by the
    /// frame's end Ctrl reads as up; this keeps what the press itself came with.
    bool commandAtPress(std::string_view name) const;
    bool shiftAtPress(std::string_view name) const;
    /// The Back key: Escape on a desktop, the back button on a phone.
    bool backPressed() const { return GetKeyDown("escape"); }
    /// Claims this frame's Back press for whatever is drawn over the game (a platform screen
    /// such as a leaderboard or a video): true when there was one, and from then on
    /// `backPressed()` reads false for the rest of the frame, so nothing below reacts to it.
    bool TakeBack();
    /// "Horizontal" or "Vertical": joystick, gamepad and keys (WASD, arrows) combined, clamped.
    float GetAxis(std::string_view axis) const;

    bool pointerDown() const { return _pointerDownFrame; }
    bool pointerHeld() const { return _pointerHeld; }
    bool pointerUp() const { return _pointerUpFrame; }
    glm::vec2 pointerPosition() const { return _pointerPosition; }
    /// The last press of the pointer came from a finger on a touch screen, not a mouse.
    bool pointerIsTouch() const { return _pointerTouch; }
    const std::vector<Touch>& touches() const { return _touches; }
    /// Text typed in this frame (UTF-8).
    const std::string& typedText() const { return _typed; }

private:
    struct KeyEvent {
        std::string name;
        int kind;  // 0 up, 1 down, 2 repeat
    };
    struct PointerEvent {
        glm::vec2 position;
        int kind;  // 0 move, 1 down, 2 up
        bool touch = false;
    };
    struct KeyState {
        std::string name;
        bool held = false;
        bool downFrame = false;
        bool upFrame = false;
        bool repeatFrame = false;
        int presses = 0;       // downs and repeats in this frame
        bool command = false;  // modifiers held at this frame's press or repeat
        bool shift = false;
    };
    KeyState* FindKey(std::string_view name);
    const KeyState* FindKey(std::string_view name) const;

    std::vector<KeyEvent> _keyQueue;
    std::vector<PointerEvent> _pointerQueue;
    std::vector<Touch> _touchQueue;
    std::string _textQueue;
    std::string _typed;
    std::vector<KeyState> _keys;
    std::vector<Touch> _touches;
    glm::vec2 _pointerPosition{0.f};
    bool _pointerHeld = false;
    bool _pointerDownFrame = false;
    bool _pointerUpFrame = false;
    bool _pointerTouch = false;
    glm::vec2 _analogue{0.f};
    glm::vec2 _joystick{0.f};
};

/// Static facade on the current engine's input.
class Input {
public:
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool backPressed();
    static float GetAxis(std::string_view axis);
};

}  // namespace horde
