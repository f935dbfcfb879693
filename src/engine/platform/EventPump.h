#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name, declared to keep SDL out

namespace horde {

class InputState;
struct ScreenState;
class Window;

/// Turns SDL's events into the engine's input and screen state. The mouse is finger 0 and the
/// pointer; a real touch is a finger from 1 up, and the first finger down also drives the
/// pointer, which is how buttons and the joystick see a phone's presses. Key names are SDL's
/// in lower case ("escape", "w", "left", "space"); the Android back key reads as "escape". A
/// game controller's left stick is the analogue axes, A is "space", B and Back are "escape",
/// the d-pad the arrow keys. Losing focus pauses (and lets go of everything held); gaining it
/// resumes.
class EventPump {
public:
    EventPump() = default;
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Drains SDL's queue; with a window, the drawable size lands in `screen` afterwards.
    void Pump(InputState& input, ScreenState& screen, const Window* window);
    /// Applies one event; `Pump` uses it, and tests feed it synthetic events.
    void Handle(const SDL_Event& event, InputState& input, ScreenState& screen);

    /// True between losing and regaining the window's focus (or the app going to background).
    bool paused() const { return _paused; }
    /// Drawable pixels per window point, to turn mouse coordinates into pixels.
    void SetPixelScale(glm::vec2 scale) { _pixelScale = scale; }

    /// Stick travel, as a share of full, that reads as centred.
    static constexpr float StickDeadZone = 0.2f;

private:
    int FingerId(std::int64_t sdlFinger, bool create);
    void ReleaseFinger(std::int64_t sdlFinger);

    glm::vec2 _pixelScale{1.f};
    bool _paused = false;
    bool _mouseHeld = false;
    int _pointerFinger = -1;  // the finger that drives the pointer, or -1
    glm::vec2 _stick{0.f};
    std::vector<std::pair<std::int64_t, int>> _fingers;  // SDL's finger ids and ours
    std::vector<_SDL_GameController*> _controllers;
};

}  // namespace horde
