/*
 * Feeds key, pointer and axis input to an Engine, steps one frame and reads back what the game
 * would see. The order matters: input is queued or set first, Step takes it in, and the down and
 * up readings then hold for that frame alone. Some checks go through the static Input functions
 * and others through the InputState from engine.input(); both show the same state. Several events
 * may be queued for one frame, and their order within it counts.
 */
#include "engine/input/Input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

TEST(Input, KeysReadDownHeldAndUpFromWhatWasQueuedBeforeTheFrame) {
    struct FrameCase {
        std::vector<bool> events;  // queued for "w" before the frame, in order (true = down)
        bool down, held, up;
        const char* reason;
    };
    const FrameCase frames[] = {
        {{true}, true, true, false, "pressed"},
        {{}, false, true, false, "still held: down lasts one frame"},
        {{true, true}, false, true, false, "key repeat while held is not a new press"},
        {{false}, false, false, true, "released"},
        {{}, false, false, false, "up lasts one frame"},
        {{true, false}, true, false, true, "a tap shorter than a frame reads as both"},
        {{false}, false, false, false, "releasing a released key says nothing"},
    };
    // One engine runs through all the rows, so each starts from the key state the row before left
    // behind. The repeat row expects no new press only because the first row already pressed "w";
    // reordering the rows would break them.
    Engine engine;
    for (const FrameCase& f : frames) {
        SCOPED_TRACE(f.reason);
        // The whole list goes in before a single Step, which is how {true, false} can read as down
        // and up while held is false.
        for (bool down : f.events) engine.input().QueueKey("w", down);
        engine.Step(Frame);
        EXPECT_EQ(Input::GetKeyDown("w"), f.down);
        EXPECT_EQ(Input::GetKey("w"), f.held);
        EXPECT_EQ(Input::GetKeyUp("w"), f.up);
        EXPECT_FALSE(Input::GetKey("s")) << "other keys are untouched";
    }

    engine.input().QueueKey("escape", true);
    engine.Step(Frame);
    EXPECT_TRUE(Input::backPressed());
    // Nothing is queued here, so escape is still held; only the press has passed.
    engine.Step(Frame);
    EXPECT_FALSE(Input::backPressed()) << "Back is a press, not a hold";
}

TEST(Input, AShortcutKeepsTheModifiersItWasPressedWithThoughAllComeAndGoInOneFrame) {
    Engine engine;
    InputState& input = engine.input();
    // A quick Ctrl+A: all four events before one frame.
    input.QueueKey("left ctrl", true);
    input.QueueKey("a", true);
    input.QueueKey("a", false);
    input.QueueKey("left ctrl", false);
    engine.Step(Frame);
    EXPECT_TRUE(input.GetKeyDown("a"));
    EXPECT_FALSE(input.commandHeld()) << "Ctrl is up by the frame's end";
    EXPECT_TRUE(input.commandAtPress("a")) << "but A went down with it";
    EXPECT_FALSE(input.shiftAtPress("a"));

    // Shift and Home fall in the same frame, so comparing whole frames would pair them. The
    // modifiers have to be noted event by event, in queue order.
    input.QueueKey("left shift", true);
    input.QueueKey("left shift", false);
    input.QueueKey("home", true);
    engine.Step(Frame);
    EXPECT_FALSE(input.shiftAtPress("home")) << "Shift let go before Home went down";
    engine.Step(Frame);
    EXPECT_FALSE(input.commandAtPress("a")) << "only for the frame of the press";

    // Home was never released, so the repeat belongs to the earlier press, which had no Shift. The
    // answer for the same key changes because the repeat takes its own note of the modifiers.
    input.QueueKey("right shift", true);
    input.QueueKeyRepeat("home");
    engine.Step(Frame);
    EXPECT_TRUE(input.GetKeyRepeat("home"));
    EXPECT_FALSE(input.GetKeyDown("home")) << "a repeat is not a press";
    EXPECT_TRUE(input.shiftAtPress("home")) << "a repeat takes the modifiers held at its time";
}

TEST(Input, MovementAxesCombineKeysJoystickAndStickAndClamp) {
    struct Case {
        std::vector<std::string> keys;
        glm::vec2 joystick, stick;
        float horizontal, vertical;
        const char* reason;
    };
    const Case cases[] = {
        {{"d"}, {0, 0}, {0, 0}, 1.f, 0.f, "D goes right"},
        {{"left", "w"}, {0, 0}, {0, 0}, -1.f, 1.f, "arrows and WASD both count"},
        {{"d", "right"}, {0, 0}, {0, 0}, 1.f, 0.f, "two keys for one direction do not add up"},
        {{"a", "d", "up", "s"}, {0, 0}, {0, 0}, 0.f, 0.f, "opposite keys cancel"},
        {{}, {0.3f, -0.2f}, {0.2f, 0.f}, 0.5f, -0.2f, "joystick and stick add"},
        {{"w"}, {0.f, 0.5f}, {0, 0}, 0.f, 1.f, "key and joystick clamp at 1"},
        {{"left"}, {0.4f, 0.f}, {0, 0}, -0.6f, 0.f, "a key against the joystick"},
        {{}, {-0.7f, 0.f}, {-0.8f, 0.f}, -1.f, 0.f, "clamped at -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new engine for each row, as keys pressed in one would still be held in the next.
        Engine engine;
        for (const std::string& k : c.keys) engine.input().QueueKey(k, true);
        engine.input().SetJoystickAxes(c.joystick);
        engine.input().SetAnalogueAxes(c.stick);
        engine.Step(Frame);
        // The keys of one axis first come down to -1, 0 or 1, then joystick and stick are added
        // and the sum is clamped. Left with a joystick at 0.4 gives -0.6, while -0.7 and -0.8 add
        // up to -1.5 and read -1.
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical);
        EXPECT_EQ(Input::GetAxis("Jump"), 0.f) << "an unknown axis reads 0";
    }
}

TEST(Input, ReleaseAllLetsGoOfEverythingHeld) {
    Engine engine;
    engine.input().QueueKey("d", true);
    engine.input().QueuePointer({10, 10}, true);
    engine.input().SetAnalogueAxes({0.f, 1.f});
    engine.Step(Frame);
    // Makes sure key and pointer really were held, since the checks after the release would
    // otherwise prove nothing.
    ASSERT_TRUE(Input::GetKey("d"));
    ASSERT_TRUE(engine.input().pointerHeld());

    engine.input().ReleaseAll();  // the window lost focus
    // The release arrives as an ordinary up in the next frame, so code that waits for a key or
    // pointer to go up still gets its signal. The stick falls to 0 without another SetAnalogueAxes
    // call.
    engine.Step(Frame);
    EXPECT_FALSE(Input::GetKey("d"));
    EXPECT_TRUE(Input::GetKeyUp("d"));
    EXPECT_TRUE(engine.input().pointerUp());
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

}  // namespace
}  // namespace horde
