/*
 * Turns made-up SDL events into input and screen state through the real EventPump, without opening
 * a window. Pump's helpers build one event each and hand it to Handle; key, pointer, touch and
 * axis results are read after input.Poll(), which starts the next input frame. Screen size, the
 * quit request and the paused flag are read straight after the event. A last test checks the
 * limits GameLoop puts on a frame's length.
 */
#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/GameLoop.h"

namespace horde {
namespace {

// Feeds synthetic SDL events straight to the pump, as the window's queue would.
struct Pump {
    EventPump pump;
    InputState input;
    ScreenState screen;

    void Send(const SDL_Event& e) { pump.Handle(e, input, screen); }
    // Tests may leave the scancode out, because a key is expected to get its name from sym alone.
    void Key(SDL_Keycode sym, bool down, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
        // Zeroed first, here and in the other helpers, so that the fields a helper does not set
        // read as 0 and not as leftover memory.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    // SDL_Event is a union: motion and button events keep their coordinates in different members,
    // so the type decides which one is filled. which is the mouse's id; SDL_TOUCH_MOUSEID there
    // marks a mouse event that SDL made from a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        Send(e);
    }
    // x and y are fractions of the window from 0 to 1, as SDL reports fingers, unlike the mouse's
    // whole window units.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    // SDL gives axes from -32768 to 32767, with positive y pointing down.
    void Axis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        Send(e);
    }
    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        Send(e);
    }
    // w and h matter to size events alone; focus events leave them at 0.
    void Window(Uint8 event, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        Send(e);
    }
    // Null when no touch has that number. The pointer leads into the input's own list, so look the
    // touch up again after each Poll.
    const Touch* FindTouch(int id) const {
        for (const Touch& t : input.touches()) {
            if (t.fingerId == id) return &t;
        }
        return nullptr;
    }
};

TEST(EventPump, NamesKeysInLowerCase) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "escape", "the desktop's Back key"},
        {SDLK_w, SDL_SCANCODE_W, "w", "letters read as typed, lower case"},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, "left", "arrows by direction"},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, "space", "the attack key"},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "escape", "Android's back button is the Back key too"},
    };
    for (const Case& c : cases) {
        // A new Pump per case, so that a key still known from an earlier case, such as the second
        // "escape", cannot help this one pass.
        Pump p;
        p.Key(c.sym, true, c.scancode);
        p.input.Poll();
        EXPECT_TRUE(p.input.GetKeyDown(c.name)) << c.why;
        p.Key(c.sym, false, c.scancode);
        p.input.Poll();
        EXPECT_TRUE(p.input.GetKeyUp(c.name)) << c.why;
    }
}

// The key is let go before the repeat arrives. While it was still held, a repeat wrongly taken for
// a press would leave the same state and go unnoticed.
TEST(EventPump, IgnoresKeyRepeats) {
    Pump p;
    p.Key(SDLK_w, true);
    p.input.Poll();
    p.Key(SDLK_w, false);
    p.Key(SDLK_w, true, SDL_SCANCODE_UNKNOWN, true);  // held long enough to repeat: not a new press
    p.input.Poll();
    EXPECT_FALSE(p.input.GetKey("w"));
}

TEST(EventPump, MouseIsThePointerAndFingerZeroInDrawablePixels) {
    Pump p;
    p.pump.SetPixelScale({2.f, 2.f});  // a high-DPI window: one point is two pixels
    // (100, 50) in window points becomes (200, 100) in pixels at a scale of 2.
    p.Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    p.input.Poll();
    EXPECT_TRUE(p.input.pointerDown());
    EXPECT_EQ(p.input.pointerPosition(), glm::vec2(200.f, 100.f));
    ASSERT_NE(p.FindTouch(0), nullptr);
    EXPECT_EQ(p.FindTouch(0)->phase, Touch::Phase::Began);

    p.Mouse(SDL_MOUSEMOTION, 110, 50);
    p.input.Poll();
    EXPECT_EQ(p.FindTouch(0)->phase, Touch::Phase::Moved);
    EXPECT_EQ(p.input.pointerPosition(), glm::vec2(220.f, 100.f));

    p.Mouse(SDL_MOUSEBUTTONUP, 110, 50);
    p.input.Poll();
    EXPECT_TRUE(p.input.pointerUp());
    // An ended touch stays in the list for the Poll that reports its end, so FindTouch still finds
    // it here.
    EXPECT_EQ(p.FindTouch(0)->phase, Touch::Phase::Ended);

    // SDL repeats touches as mouse presses; those must not press a second time.
    p.Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    p.input.Poll();
    EXPECT_FALSE(p.input.pointerDown());
}

TEST(EventPump, TheFirstFingerDrivesThePointerAndLaterOnesOnlyTouch) {
    Pump p;
    // Finger positions are scaled by the screen size, so it must be set before the first finger:
    // 0.25 * 1000 = 250 and 0.5 * 500 = 250.
    p.screen.width = 1000;
    p.screen.height = 500;
    p.Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    p.Finger(SDL_FINGERDOWN, 78, 0.75f, 0.5f);
    p.input.Poll();
    ASSERT_EQ(p.input.touches().size(), 2u);
    // SDL's ids 77 and 78 become the small numbers 1 and 2, since 0 belongs to the mouse.
    ASSERT_NE(p.FindTouch(1), nullptr);
    ASSERT_NE(p.FindTouch(2), nullptr);
    EXPECT_EQ(p.FindTouch(1)->position, glm::vec2(250.f, 250.f));
    EXPECT_TRUE(p.input.pointerDown());
    EXPECT_EQ(p.input.pointerPosition(), glm::vec2(250.f, 250.f));

    p.Finger(SDL_FINGERMOTION, 78, 0.8f, 0.5f);
    p.input.Poll();
    EXPECT_EQ(p.input.pointerPosition(), glm::vec2(250.f, 250.f)) << "the second finger leaves the pointer alone";
    // The pointer goes up with the finger that drove it, although 78 is still down.
    p.Finger(SDL_FINGERUP, 77, 0.3f, 0.5f);
    p.input.Poll();
    EXPECT_TRUE(p.input.pointerUp());
    // Finger numbers are reused once free, as a phone's are.
    p.Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f);
    p.input.Poll();
    // Number 1 came free when 77 lifted, while 78 still holds 2, so the new finger gets 1.
    ASSERT_NE(p.FindTouch(1), nullptr);
    EXPECT_EQ(p.FindTouch(1)->phase, Touch::Phase::Began);
}

TEST(EventPump, GamepadStickAndButtonsFeedAxesAndKeys) {
    struct Case {
        Sint16 x, y;
        float horizontal, vertical;
        const char* why;
    };
    // With a dead zone d, a reading r beyond it becomes (r - d) / (1 - d), so the output starts
    // from 0 at the zone's edge and still reaches 1 at the end. -16384 is r = 0.5 to the left.
    // 3000 is about 0.09 of the range and must read as 0.
    const Case cases[] = {
        {32767, 0, 1.f, 0.f, "full right"},
        {0, -32768, 0.f, 1.f, "pushed up reads as up, though SDL's y grows down"},
        {3000, -3000, 0.f, 0.f, "inside the dead zone the stick rests"},
        {-16384, 0, -(0.5f - EventPump::StickDeadZone) / (1.f - EventPump::StickDeadZone), 0.f,
         "half way left, rescaled past the dead zone"},
    };
    for (const Case& c : cases) {
        Pump p;
        // The two halves of the stick arrive as separate events and are read together after one
        // Poll.
        p.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        p.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        p.input.Poll();
        EXPECT_NEAR(p.input.GetAxis("Horizontal"), c.horizontal, 1e-3f) << c.why;
        EXPECT_NEAR(p.input.GetAxis("Vertical"), c.vertical, 1e-3f) << c.why;
    }
    struct ButtonCase {
        Uint8 button;
        const char* key;
    };
    for (const ButtonCase& b :
         {ButtonCase{SDL_CONTROLLER_BUTTON_A, "space"}, ButtonCase{SDL_CONTROLLER_BUTTON_B, "escape"},
          ButtonCase{SDL_CONTROLLER_BUTTON_BACK, "escape"}}) {
        Pump p;
        p.Button(b.button, true);
        p.input.Poll();
        EXPECT_TRUE(p.input.GetKeyDown(b.key)) << b.key;
    }
}

TEST(EventPump, LosingFocusPausesAndLetsGoOfEverything) {
    Pump p;
    p.Key(SDLK_w, true);
    p.Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    p.input.Poll();
    ASSERT_TRUE(p.input.GetKey("w"));
    // No key-up or button-up is sent. A release that happens while another window has the focus
    // may not arrive, so losing focus must itself let go, or "w" would stay held.
    p.Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // The pause holds at once, while the released key and pointer show after the next Poll.
    EXPECT_TRUE(p.pump.paused());
    p.input.Poll();
    EXPECT_FALSE(p.input.GetKey("w"));
    EXPECT_FALSE(p.input.pointerHeld());
    p.Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(p.pump.paused());
}

TEST(EventPump, ResizesAndQuitsReachTheScreenState) {
    Pump p;
    p.pump.SetPixelScale({2.f, 2.f});
    // 800 by 450 points at a scale of 2 is 1600 by 900 pixels.
    p.Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 450);
    EXPECT_EQ(p.screen.width, 1600);
    EXPECT_EQ(p.screen.height, 900);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    p.Send(quit);
    EXPECT_TRUE(p.screen.quitRequested);
}

TEST(GameLoop, ClampsTheFrameTime) {
    struct Case {
        float in, out;
        const char* why;
    };
    const Case cases[] = {
        {1.f / 60.f, 1.f / 60.f, "a normal frame steps as it came"},
        {0.1f, 0.1f, "the limit itself passes"},
        {2.5f, GameLoop::MaxFrameTime, "a hitch steps at most the limit"},
        {-0.01f, 0.f, "a clock that ran backwards steps nothing"},
    };
    // The result stays between 0 and MaxFrameTime. Without the upper limit one long hitch would
    // reach the game as one huge step.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GameLoop::ClampFrameTime(c.in), c.out) << c.why;
}

}  // namespace
}  // namespace horde
