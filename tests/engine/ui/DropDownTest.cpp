/*
 * Exercises a drop-down inside a window through queued pointer and key input, checking which layer
 * gets each press. A shared world lays a button and a text field under the place where the list
 * opens, then records clicks and value changes, so a press that leaks through the list shows up in
 * those counts. Input is only queued; it takes effect when a frame is stepped, so the tests step
 * before they look at the outcome. The cases cover picking, closing, blocked opening, hiding the
 * window, the Back key and row height on dense screens.
 */
#include "engine/ui/DropDown.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UISystem.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A settings window at 1280 x 720 (canvas units are pixels): a theme box at 100..400 x
/// 100..156 whose three rows of 56 would open over a button (at 100..400 x 180..240) and a
/// text field (at 100..400 x 250..300), all inside the window's fading group.
class ThemeWorld : public test::TestWorld {
public:
    // The button and the field are created after the box as its later siblings, so the open list
    // has to win over elements that come after its own box in the hierarchy. The final step runs
    // one frame over the finished layout before a test queues input.
    ThemeWorld() {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        window = &engine.CreateObject("Window", &canvas.transform());
        window->AddComponent<RectTransform>().Stretch();
        group = &window->AddComponent<FadingGroup>();
        window->AddComponent<Image>().color = glm::vec4(0.1f, 0.1f, 0.1f, 1.f);  // the panel
        SceneObject& box = Element({100.f, 100.f}, {300.f, 56.f});
        box.AddComponent<Image>();
        drop = &box.AddComponent<DropDown>();
        drop->options = {"Night", "Morning", "Sunset"};
        // The start value is 1, so picking row 1 is a pick without a change, while rows 0 and 2
        // are real changes.
        drop->SetValueWithoutNotify(1);
        SceneObject& b = Element({100.f, 180.f}, {300.f, 60.f});
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
        // The listener captures this, as does the value listener below, so both write into this
        // world's own counters.
        button->AddListener([this] { ++clicks; });
        field = &Element({100.f, 250.f}, {300.f, 50.f}).AddComponent<TextInput>();
        changes = drop->onValueChanged().Connect([this](int v) { values.push_back(v); });
        Step();
    }
    // Anchor and pivot are both the top left corner, so the position is the element's top left in
    // window coordinates: {100, 180} with size {300, 60} covers 100..400 x 180..240.
    SceneObject& Element(glm::vec2 at, glm::vec2 size) {
        SceneObject& o = engine.CreateObject("Element", &window->transform());
        o.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, at, size);
        return o;
    }
    // Down and up go into separate frames, so the world sees a held pointer for one step and its
    // release in the next.
    void Press(glm::vec2 at) {
        engine.input().QueuePointer(at, true);
        Step();
        engine.input().QueuePointer(at, false);
        Step();
    }
    /// The middle of option row `i` of the open list.
    static glm::vec2 Row(int i) { return {250.f, 156.f + 56.f * static_cast<float>(i) + 28.f}; }

    SceneObject* window = nullptr;
    FadingGroup* group = nullptr;
    DropDown* drop = nullptr;
    Button* button = nullptr;
    TextInput* field = nullptr;
    int clicks = 0;
    std::vector<int> values;
    Connection changes;
};

// Each case opens the list with a press on the box, then makes one more press and checks the list,
// the value and both elements beneath.
TEST(DropDown, TheOpenListTakesThePressWhateverLiesUnderIt) {
    struct Case {
        glm::vec2 press;
        int value;
        const char* reason;
    };
    const Case cases[] = {
        {ThemeWorld::Row(0), 0, "the first row"},
        {ThemeWorld::Row(1), 1, "the row over the button picks the option, and the button stays unpressed"},
        {ThemeWorld::Row(2), 2, "the row over the text field picks, and the field stays unfocused"},
        {{700.f, 400.f}, 1, "a press elsewhere only closes the list"},
        {{250.f, 128.f}, 1, "so does a press on the box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A fresh world for each case starts the value at 1 and both records empty, so the exact
        // counts below hold.
        ThemeWorld world;
        world.Press({250.f, 128.f});
        ASSERT_TRUE(world.drop->expanded());
        world.Press(c.press);
        EXPECT_FALSE(world.drop->expanded());
        EXPECT_EQ(world.drop->value(), c.value);
        // A result of 1 means nothing changed, whether row 1 was picked or the list was just
        // closed, so no notification is expected. Results 0 and 2 each expect one.
        EXPECT_EQ(world.values.size(), c.value == 1 ? 0u : 1u) << "told only of a new value";
        EXPECT_EQ(world.clicks, 0);
        EXPECT_FALSE(world.field->focused());
        // This point is in the button (180..240) and also where row 0 was (156..212), so a list
        // still taking presses would swallow the click.
        world.Press({250.f, 210.f});
        EXPECT_EQ(world.clicks, 1) << "with the list closed the button works again";
    }
}

TEST(DropDown, OpensOnlyForAPressThatReachesIt) {
    // The kinds of obstacle, applied one at a time so that a drop-down that stays shut points to a
    // single cause.
    enum class Block { None, Backdrop, GroupFading, NotInteractable };
    struct Case {
        Block block;
        bool opens;
        const char* reason;
    };
    const Case cases[] = {
        {Block::None, true, "a plain click or tap opens it"},
        {Block::Backdrop, false, "a dialog's backdrop over it takes the press"},
        {Block::GroupFading, false, "a window still fading in takes no presses yet"},
        {Block::NotInteractable, false, "a drop-down switched off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ThemeWorld world;
        if (c.block == Block::Backdrop) {
            SceneObject& dialog = world.engine.CreateObject("Dialog");
            // The dialog is a root canvas of its own, so it is the sorting order that puts it
            // above the window, not its place in the hierarchy.
            dialog.AddComponent<Canvas>().sortingOrder = 5;
            SceneObject& backdrop = world.engine.CreateObject("Backdrop", &dialog.transform());
            backdrop.AddComponent<RectTransform>().Stretch();
            // The backdrop has no button or listener; a plain image stretched over the canvas is
            // enough to take the press.
            backdrop.AddComponent<Image>();
        }
        // Only the group's flag changes here; the drop-down's own stays as it was, so the refusal
        // has to come from the group above it.
        if (c.block == Block::GroupFading) world.group->interactable = false;
        if (c.block == Block::NotInteractable) world.drop->interactable = false;
        world.Press({250.f, 128.f});
        EXPECT_EQ(world.drop->expanded(), c.opens);
    }
}

TEST(DropDown, AWindowHiddenWithItsListOpenComesBackClosed) {
    ThemeWorld world;
    world.Press({250.f, 128.f});
    ASSERT_TRUE(world.drop->expanded());
    // The window is hidden rather than the drop-down itself, so the list must react to a parent
    // being switched off. The step in between lets a frame pass while it is hidden.
    world.window->SetActive(false);
    world.Step();
    world.window->SetActive(true);
    world.Step();
    EXPECT_FALSE(world.drop->expanded());
    // The point lies in both the button and the former row 0, so the click proves the list's touch
    // area went away with it.
    world.Press({250.f, 210.f});
    EXPECT_EQ(world.clicks, 1) << "no list left behind to take presses";
    // If the drop-down still believed it was open, this press would close it instead of opening
    // it.
    world.Press({250.f, 128.f});
    EXPECT_TRUE(world.drop->expanded()) << "and the first press opens it again";
}

/// Counts the Back presses that reach the game's components, as a window's close does.
class BackCounter : public Component {
public:
    // Adds one for each frame in which Back reads as pressed. For the count to stay at 0, the open
    // list must have taken the press before this update reads it.
    void Update() override { presses += engine().input().backPressed() ? 1 : 0; }
    int presses = 0;
};

TEST(DropDown, BackClosesTheOpenListAndGoesNoFurther) {
    ThemeWorld world;
    BackCounter& counter = world.window->AddComponent<BackCounter>();
    // The key is released in a frame of its own, so the second call below is a new press and not a
    // key still held.
    auto pressBack = [&world] {
        world.engine.input().QueueKey("escape", true);
        world.Step();
        world.engine.input().QueueKey("escape", false);
        world.Step();
    };
    world.Press({250.f, 128.f});
    ASSERT_TRUE(world.drop->expanded());

    pressBack();
    EXPECT_FALSE(world.drop->expanded()) << "the list is the topmost layer";
    EXPECT_EQ(counter.presses, 0) << "the window under the list never heard the press";
    EXPECT_EQ(world.drop->value(), 1) << "nothing picked";
    EXPECT_TRUE(world.values.empty());
    world.Press({250.f, 210.f});
    EXPECT_EQ(world.clicks, 1) << "no list left behind to take presses";

    // The same key now has no list to close, so the window's component counts it. This also shows
    // that the earlier zero was not down to a counter that never counts.
    pressBack();
    EXPECT_EQ(counter.presses, 1) << "with the list closed Back reaches the window again";
}

}  // namespace
}  // namespace horde

namespace horde {
namespace {

// A row is the larger of its 56 units and 44 points in pixels. At one pixel a point 44 is less
// than 56, so 56 stands; at three, 44 x 3 = 132 wins.
TEST(DropDownRows, RowsAreNeverShorterThanAFingertipAndTheListIsWhatTakesTouches) {
    struct Case {
        float pixelsPerPoint;
        float row;  // pixels
        const char* reason;
    };
    const Case cases[] = {
        {1.f, 56.f, "on a desktop a 56-unit row is already finger-sized"},
        {3.f, 132.f, "at three pixels a point (a phone) a row is 44 points tall, taller than its 56 units"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ThemeWorld world;
        world.engine.screen().pixelsPerPoint = c.pixelsPerPoint;
        // Read right after the density changes, with no step between, so the height has to follow
        // the screen's current value.
        EXPECT_FLOAT_EQ(world.drop->rowPixels(), c.row);
        world.Press({250.f, 128.f});
        ASSERT_TRUE(world.drop->expanded());
        // The button and the field are in the same window, so exactly three targets means that the
        // open list hides them from touch handling as well.
        const std::vector<TouchTarget>& targets = world.engine.Service<UISystem>().TouchTargets();
        ASSERT_EQ(targets.size(), 3u) << "the open list's options, and nothing under it";
        EXPECT_EQ(targets[2].kind, TouchKind::Option);
        EXPECT_EQ(targets[2].option, 2);
        // The third row starts two rows below the box: 156 + 2 x 56 = 268 on the desktop, 156 + 2
        // x 132 = 420 on the phone.
        EXPECT_FLOAT_EQ(targets[2].drawn.min.y, 156.f + 2.f * c.row);
        // The middle of the third row, as tall as it now is, picks the third option.
        world.Press({250.f, 156.f + 2.5f * c.row});
        // On the phone the press lands at y = 156 + 330 = 486. Rows of 56 would have ended at 324,
        // so the pick works only if the touch area grew with the rows.
        EXPECT_EQ(world.drop->value(), 2);
    }
}

}  // namespace
}  // namespace horde
