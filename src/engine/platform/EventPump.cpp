/*
 * Drains SDL's event queue and turns each event into queued input, stick axes or screen state. A
 * pump with a window reads its scale and size first, handles the events, then reads the size
 * again. Mouse and touch share one pointer, and `_mouseHeld` and `_pointerFinger` record between
 * events which of them holds it. SDL's finger ids pass through a small table that gives each
 * finger down a low number. Controllers are opened when they appear and closed when removed or
 * with the pump.
 */
#include "engine/platform/EventPump.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace horde {

namespace {

// Fills `out` with SDL's name for the key in lower case; empty for keys without a name.
void KeyName(const SDL_Keysym& key, std::string& out) {
    out.clear();
    // Matched by scancode before the name lookup, because SDL's own name for this key is not
    // "escape".
    if (key.scancode == SDL_SCANCODE_AC_BACK) {
        out = "escape";
        return;
    }
    for (const char* c = SDL_GetKeyName(key.sym); *c; ++c) {
        // The cast matters for names beyond ASCII: `std::tolower` is undefined for a negative
        // char.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
}

// Gives the same names `KeyName` makes for the keyboard, so a button reads as that key. Null means
// the button has no key and the event is dropped.
const char* ButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "space";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return "escape";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
        default: return nullptr;
    }
}

}  // namespace

EventPump::~EventPump() {
    for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
}

void EventPump::Pump(InputState& input, ScreenState& screen, const Window* window) {
    if (window) {
        // Before the events, so touches (which SDL reports as shares of the window) scale by
        // the current size.
        _pixelScale = window->pixelScale();
        screen.pixelsPerPoint = _pixelScale.x > 0.f ? _pixelScale.x : 1.f;
        screen.displayScale = window->displayScale();
        const glm::ivec2 size = window->drawableSize();
        // At least 1 each way, so an empty drawable never leaves a zero size for others to divide
        // by.
        screen.width = std::max(size.x, 1);
        screen.height = std::max(size.y, 1);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, input, screen);
    if (window) {
        // A resize handled in the loop computed its size from the scale read before the events;
        // the window's own figure has the last word.
        const glm::ivec2 size = window->drawableSize();
        screen.width = std::max(size.x, 1);
        screen.height = std::max(size.y, 1);
    }
}

// Without `create`, an unknown finger gives -1, and `Handle` drops its motion or release.
int EventPump::FingerId(std::int64_t sdlFinger, bool create) {
    for (const auto& [sdl, ours] : _fingers) {
        if (sdl == sdlFinger) return ours;
    }
    if (!create) return -1;
    // The smallest free number from 1, so ids stay small and reused like a phone's.
    int id = 1;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
    // With 1 and 3 taken, the new finger becomes 2.
    _fingers.emplace_back(sdlFinger, id);
    return id;
}

void EventPump::ReleaseFinger(std::int64_t sdlFinger) {
    std::erase_if(_fingers, [sdlFinger](const auto& f) { return f.first == sdlFinger; });
}

void EventPump::Handle(const SDL_Event& e, InputState& input, ScreenState& screen) {
    switch (e.type) {
        case SDL_QUIT: screen.quitRequested = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            _paused = true;
            input.ReleaseAll();
            break;
        case SDL_APP_DIDENTERFOREGROUND: _paused = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _paused = true;
                // Keys released while away never arrive; let go of everything now.
                input.ReleaseAll();
                // The button's release may never arrive either, so the mouse's touch is ended
                // here. If `_mouseHeld` stayed true, the next press would be ignored as no change.
                if (_mouseHeld) input.QueueTouch(0, glm::vec2(0.f), Touch::Phase::Ended);
                _mouseHeld = false;
                _pointerFinger = -1;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                _paused = false;
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL reports this size in window points: 800 points at a scale of 1.5 become 1200
                // pixels.
                screen.width =
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(e.window.data1) * _pixelScale.x)));
                screen.height =
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(e.window.data2) * _pixelScale.y)));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string name;
            KeyName(e.key.keysym, name);
            if (name.empty()) break;
            // A repeat is not a new press, but a text field acts on it (a held Backspace).
            if (e.key.repeat) {
                input.QueueKeyRepeat(name);
            } else {
                input.QueueKey(name, e.type == SDL_KEYDOWN);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Typed text (with the platform's input method applied) for the focused text field.
            input.QueueText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse presses; the finger events below handle those.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const glm::vec2 p = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * _pixelScale;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Skips an event that changes nothing, such as the release that follows a focus loss
            // which already ended the touch.
            if (down == _mouseHeld) break;
            _mouseHeld = down;
            input.QueuePointer(p, down);
            input.QueueTouch(0, p, down ? Touch::Phase::Began : Touch::Phase::Ended, true);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 p = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * _pixelScale;
            // While a finger drives the pointer, the mouse must not pull it away. Otherwise the
            // pointer follows the mouse even with no button held, unlike touch 0 below.
            if (_pointerFinger < 0) input.QueuePointerMove(p);
            if (_mouseHeld) input.QueueTouch(0, p, Touch::Phase::Moved);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as shares from 0 to 1, so 0.5 on a screen 1080 pixels wide is 540.
            // The result is already in pixels and takes no `_pixelScale`.
            const glm::vec2 p(e.tfinger.x * static_cast<float>(screen.width),
                              e.tfinger.y * static_cast<float>(screen.height));
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                // A second finger does not take the pointer. When the driving finger lifts,
                // fingers already down do not inherit it; only a new press can.
                const bool drivesPointer = _pointerFinger < 0 && !_mouseHeld;
                input.QueueTouch(id, p, Touch::Phase::Began, drivesPointer);
                if (drivesPointer) {
                    _pointerFinger = id;
                    input.QueuePointer(p, true, true);
                }
            } else if (e.type == SDL_FINGERMOTION) {
                input.QueueTouch(id, p, Touch::Phase::Moved);
                if (id == _pointerFinger) input.QueuePointerMove(p);
            } else {
                input.QueueTouch(id, p, Touch::Phase::Ended);
                if (id == _pointerFinger) {
                    input.QueuePointer(p, false);
                    _pointerFinger = -1;
                }
                // Frees the number for a later press; otherwise it would stay taken.
                ReleaseFinger(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while in the removal event it is an instance id,
            // hence the different lookup below. A controller that fails to open is not stored.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) _controllers.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                // Taken off the list before closing, so the destructor cannot close it a second
                // time.
                std::erase(_controllers, c);
                SDL_GameControllerClose(c);
                // The removed controller can no longer report its stick as centred, so a held push
                // would otherwise last.
                _stick = glm::vec2(0.f);
                input.SetAnalogueAxes(_stick);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The raw value runs from -32768 to 32767, so the far negative end falls just below -1
            // without the clamp.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                _stick.x = v;
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                _stick.y = v;
            } else {
                // Other axes leave the stick as it is.
                break;
            }
            // A radial dead zone, rescaled so that just past it reads as a small push, not a jump.
            const float len = glm::length(_stick);
            glm::vec2 axes(0.f);
            // A push of 0.6 reads as (0.6 - 0.2) / 0.8 = 0.5, and the cap holds a corner push of
            // length 1.41 to 1. The test also keeps a centred stick from dividing by zero.
            if (len > StickDeadZone) axes = _stick / len * std::min((len - StickDeadZone) / (1.f - StickDeadZone), 1.f);
            input.SetAnalogueAxes(glm::vec2(axes.x, -axes.y));  // SDL's y grows downwards
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* key = ButtonKey(e.cbutton.button)) input.QueueKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

}  // namespace horde
