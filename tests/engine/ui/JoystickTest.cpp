/*
 * Drives an on-screen joystick with pointer and touch input and reads its axes back. The stick's
 * zone covers the whole HUD, so the tests are about who owns a press: the stick, a button, a plain
 * panel or a dialog on a higher canvas. A drag belongs to the finger that began it, and its offset
 * from the origin, divided by the radius, gives the axes. Further cases hide the stick during a
 * drag or a held press, and use two fingers at once.
 */
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A match screen at 1280 x 720 (canvas units are pixels): a joystick over the whole HUD with
/// its resting picture, a button top right, a ranking panel top left, and a dialog canvas above
/// that shows when asked.
class StickWorld : public test::TestWorld {
public:
    // Builds the HUD first and the dialog canvas after it. The button and the panel are created
    // after the stick's zone, as its siblings.
    StickWorld() {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        SceneObject& hud = engine.CreateObject("HUD");
        hud.AddComponent<Canvas>();
        SceneObject& zone = engine.CreateObject("Joystick", &hud.transform());
        zone.AddComponent<RectTransform>().Stretch();
        stick = &zone.AddComponent<Joystick>();
        // A radius of 100 makes the axes easy to read: a drag of 50 pixels gives 0.5 and one of
        // 100 gives 1.
        stick->radius = 100.f;
        rest = &engine.CreateObject("Resting", &zone.transform());
        rest->AddComponent<RectTransform>().Stretch();
        stick->restingStick = rest;
        Element(hud, {1080.f, 20.f}, {180.f, 80.f}).AddComponent<Image>();
        // Found by name, which works because this is the only object called Element so far. The
        // ranking panel and the backdrop share the name, so they must be created after this line.
        button = &engine.FindObject("Element")->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        // It has an image but no button, so it covers the zone without claiming the press.
        Element(hud, {20.f, 20.f}, {300.f, 200.f}).AddComponent<Image>();  // the ranking panel

        dialog = &engine.CreateObject("Dialog");
        dialog->AddComponent<Canvas>().sortingOrder = 10;
        Element(*dialog, {0.f, 0.f}, {1280.f, 720.f}).AddComponent<Image>();  // its backdrop
        // Starts hidden so that its full-screen backdrop does not take the presses meant for the
        // HUD.
        dialog->SetActive(false);
        Step();
    }
    // Places the element by its top left corner: the button at {1080, 20} with size {180, 80}
    // covers 1080..1260 x 20..100.
    SceneObject& Element(SceneObject& parent, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = engine.CreateObject("Element", &parent.transform());
        o.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, at, size);
        return o;
    }
    glm::vec2 Axes() const { return {stick->Horizontal(), stick->Vertical()}; }

    Joystick* stick = nullptr;
    SceneObject* rest = nullptr;
    Button* button = nullptr;
    SceneObject* dialog = nullptr;
    int clicks = 0;
};

// Each case presses, drags 50 pixels to the right and lets go. The two cases at {1000, 500} differ
// only in the dialog, so the dialog alone decides between them.
TEST(Joystick, ADragSteersFromAnywhereButAButtonOrADialog) {
    struct Case {
        glm::vec2 press;
        bool dialogShown;
        bool steers;
        const char* reason;
    };
    const Case cases[] = {
        {{300.f, 500.f}, false, true, "the bottom left, where the resting stick is"},
        {{1000.f, 500.f}, false, true, "the right half steers too: the guide says anywhere"},
        {{640.f, 100.f}, false, true, "the top of the screen as well"},
        {{150.f, 100.f}, false, true, "a HUD panel under the thumb does not stop it"},
        {{1150.f, 60.f}, false, false, "a press on a button is the button's"},
        {{1000.f, 500.f}, true, false, "a dialog over the game takes the press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        StickWorld world;
        world.dialog->SetActive(c.dialogShown);
        world.engine.input().QueuePointer(c.press, true);
        world.Step();
        world.engine.input().QueuePointerMove(c.press + glm::vec2(50.f, 0.f));
        world.Step();
        EXPECT_EQ(world.stick->dragging(), c.steers);
        // 50 pixels over the radius of 100 gives 0.5; a press the stick did not get leaves the
        // axis at 0.
        EXPECT_FLOAT_EQ(world.Axes().x, c.steers ? 0.5f : 0.f);
        world.engine.input().QueuePointer(c.press, false);
        world.Step();
        EXPECT_FALSE(world.stick->dragging());
        // Letting go must zero the axes even though the last move had left them at 0.5.
        EXPECT_EQ(world.Axes(), glm::vec2(0.f));
    }
}

TEST(Joystick, OnlyOneStickShowsTheRestingOneHidesDuringADrag) {
    StickWorld world;
    EXPECT_TRUE(world.rest->activeSelf());
    world.engine.input().QueuePointer({900.f, 400.f}, true);
    world.Step();
    EXPECT_TRUE(world.stick->dragging());
    EXPECT_FALSE(world.rest->activeSelf()) << "the live stick is drawn where the drag began";
    world.engine.input().QueuePointer({900.f, 400.f}, false);
    world.Step();
    EXPECT_TRUE(world.rest->activeSelf()) << "back at rest";

    world.engine.input().QueuePointer({900.f, 400.f}, true);
    world.Step();
    // The stick's parent is the HUD, so this hides the stick through its parent in the middle of a
    // drag. The release that follows arrives while it is hidden, and the stick must not still
    // count as dragged when it returns.
    world.stick->sceneObject().transform().parent()->sceneObject().SetActive(false);  // the controls hide
    world.engine.input().QueuePointer({900.f, 400.f}, false);
    world.Step();
    world.stick->sceneObject().transform().parent()->sceneObject().SetActive(true);
    world.Step();
    EXPECT_TRUE(world.rest->activeSelf()) << "controls shown again come back at rest";
    EXPECT_EQ(world.Axes(), glm::vec2(0.f));
}

TEST(Joystick, AThumbHeldWhileTheStickWasHiddenSteersOnceItShows) {
    StickWorld world;
    SceneObject& zone = world.stick->sceneObject();
    zone.SetActive(false);  // the controls hide during the countdown
    world.Step();
    world.engine.input().QueuePointer({900.f, 400.f}, true);
    world.Step();
    // The thumb moves while the stick is hidden, so the place of the press (y = 400) and the
    // present place (y = 300) differ, and the origin check below can tell them apart.
    world.engine.input().QueuePointerMove({900.f, 300.f});
    world.Step();
    zone.SetActive(true);  // the countdown ends with the thumb still down
    world.Step();
    EXPECT_TRUE(world.stick->dragging()) << "from where the thumb is now";
    EXPECT_EQ(world.stick->origin(), glm::vec2(900.f, 300.f));
    world.engine.input().QueuePointerMove({900.f, 200.f});
    world.Step();
    // Screen y grows downwards but the axis grows upwards: from the origin at y = 300 up to 200 is
    // 100 pixels, a full radius, hence +1.
    EXPECT_FLOAT_EQ(world.Axes().y, 1.f);
    world.engine.input().QueuePointer({900.f, 200.f}, false);
    world.Step();

    // A thumb held on a button when the stick shows stays the button's.
    zone.SetActive(false);
    world.Step();
    // The point is inside the button, and it is pressed while the stick is hidden. Showing the
    // stick must not let it adopt a press that the button already holds.
    world.engine.input().QueuePointer({1150.f, 60.f}, true);
    world.Step();
    zone.SetActive(true);
    world.Step();
    EXPECT_FALSE(world.stick->dragging());
}

TEST(Joystick, OneFingerSteersWhileAnotherPressesAButton) {
    StickWorld world;
    // The first finger is queued twice, as a touch and as the pointer, and both calls end in true.
    // The second finger's touches come alone and leave that argument out.
    InputState& input = world.engine.input();
    // The first finger drives the pointer, as the window's events deliver it.
    input.QueueTouch(1, {300.f, 500.f}, Touch::Phase::Began, true);
    input.QueuePointer({300.f, 500.f}, true, true);
    world.Step();
    input.QueueTouch(1, {300.f, 400.f}, Touch::Phase::Moved);
    input.QueuePointerMove({300.f, 400.f});
    world.Step();
    // From y = 500 to 400 is 100 pixels upwards, a full radius.
    EXPECT_FLOAT_EQ(world.Axes().y, 1.f);

    input.QueueTouch(2, {1150.f, 60.f}, Touch::Phase::Began);
    world.Step();
    // The button reacts to a touch that has no pointer event, while the pointer is still held by
    // the steering finger.
    EXPECT_TRUE(world.button->pressed());
    input.QueueTouch(2, {1150.f, 60.f}, Touch::Phase::Ended);
    world.Step();
    EXPECT_EQ(world.clicks, 1) << "the second finger's tap clicks";
    EXPECT_FALSE(world.button->pressed());
    EXPECT_FLOAT_EQ(world.Axes().y, 1.f) << "the first finger still steers";

    input.QueueTouch(1, {300.f, 400.f}, Touch::Phase::Ended);
    input.QueuePointer({300.f, 400.f}, false, true);
    world.Step();
    EXPECT_EQ(world.Axes(), glm::vec2(0.f));

    // The other way round: a thumb holds a button while the other one steers.
    input.QueueTouch(1, {1150.f, 60.f}, Touch::Phase::Began, true);
    input.QueuePointer({1150.f, 60.f}, true, true);
    world.Step();
    input.QueueTouch(2, {800.f, 500.f}, Touch::Phase::Began);
    world.Step();
    input.QueueTouch(2, {700.f, 500.f}, Touch::Phase::Moved);
    world.Step();
    EXPECT_TRUE(world.stick->dragging());
    // From x = 800 to 700 is a full radius to the left. Following the first finger instead would
    // not give this, as that one never moved.
    EXPECT_FLOAT_EQ(world.Axes().x, -1.f) << "the second finger steers";
    input.QueueTouch(1, {1150.f, 60.f}, Touch::Phase::Ended);
    input.QueuePointer({1150.f, 60.f}, false, true);
    world.Step();
    // One click from the earlier tap and one from this release.
    EXPECT_EQ(world.clicks, 2);
    EXPECT_FLOAT_EQ(world.Axes().x, -1.f) << "lifting the button's thumb leaves the steering alone";
    // The stick lets go only when its own finger lifts, not when the pointer did.
    input.QueueTouch(2, {700.f, 500.f}, Touch::Phase::Ended);
    world.Step();
    EXPECT_FALSE(world.stick->dragging());
    EXPECT_EQ(world.Axes(), glm::vec2(0.f));
}

}  // namespace
}  // namespace horde
