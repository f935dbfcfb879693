/*
 * Drives the UI system through a real engine: a test builds a small canvas, queues pointer or
 * touch events, steps frames and checks which button was pressed or clicked. Queued events are
 * taken up by Step, so Press and Release each run one frame and the held state can be read between
 * them. Button listeners count into integers the test owns. The first tests settle who gets a
 * press, by draw order, groups, canvas scale and finger. The later ones cover touch areas, which
 * reach past a small button's drawing but must not overlap or leave the safe area.
 */
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchLayout.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

SceneObject& AddCanvas(Engine& engine, const char* name, int sortingOrder) {
    SceneObject& o = engine.CreateObject(name);
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

/// A panel stretched over its parent with a fading group, as every window has.
SceneObject& AddPanel(Engine& engine, SceneObject& parent, const char* name) {
    // No graphic is added here, so the panel itself catches no press until a test gives it an
    // Image.
    SceneObject& o = engine.CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>().Stretch();
    o.AddComponent<FadingGroup>();
    return o;
}

/// A 200 x 80 button in the middle of its parent.
Button& AddButton(Engine& engine, SceneObject& parent, int& clicks) {
    SceneObject& o = engine.CreateObject("Button", &parent.transform());
    o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    // The listener keeps a reference, so the caller's counter has to live through every frame in
    // which the button can be clicked.
    b.AddListener([&clicks] { ++clicks; });
    return b;
}

// Leaves the pointer down after its frame, so a test can look at the held button, or switch it
// off, before calling Release.
void Press(Engine& engine, glm::vec2 at) {
    engine.input().QueuePointer(at, true);
    engine.Step(Frame);
}
void Release(Engine& engine, glm::vec2 at) {
    engine.input().QueuePointer(at, false);
    engine.Step(Frame);
}

TEST(UISystem, APressGoesToTheTopmostGraphicThatCatchesIt) {
    enum class Where { None, LaterSibling, EarlierSibling, HigherCanvas, LowerCanvas };
    struct Case {
        Where overlay;
        bool blocksRaycasts;      // the overlay's group
        bool catches;             // the overlay image's raycastTarget
        bool buttonInteractable;  // the group around the button
        bool clicks;
        const char* reason;
    };
    const Case cases[] = {
        {Where::None, true, true, true, true, "a press and release over a button clicks it"},
        {Where::LaterSibling, true, true, true, false, "a full-screen image drawn above swallows the press"},
        {Where::LaterSibling, false, true, true, true, "unless its group lets presses through"},
        {Where::LaterSibling, true, false, true, true, "or the image does not catch presses"},
        {Where::EarlierSibling, true, true, true, true, "an image drawn below the button is no obstacle"},
        {Where::HigherCanvas, true, true, true, false, "a canvas of higher order draws above, though made first"},
        {Where::HigherCanvas, false, true, true, true, "and lets presses through with its group open"},
        {Where::LowerCanvas, true, true, true, true, "a canvas of lower order draws below, though made later"},
        {Where::None, true, true, false, false, "a group that is not interactable disables its buttons"},
    };
    // The button spans 540..740 by 320..400 here, so the middle of the screen lies on it and on
    // any stretched overlay as well.
    const glm::vec2 centre(640, 360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Engine engine;
        UISystem& ui = engine.Service<UISystem>();
        SceneObject* overlayParent = nullptr;
        // The higher canvas is made before the screen's canvas and the lower one after it, the
        // reverse of their draw order. Sorting by creation instead of sortingOrder would fail both
        // groups of cases.
        if (c.overlay == Where::HigherCanvas) overlayParent = &AddCanvas(engine, "Popup", 1);
        SceneObject& canvas = AddCanvas(engine, "Screen", 0);
        if (c.overlay == Where::LowerCanvas) overlayParent = &AddCanvas(engine, "Backdrop", -1);
        if (c.overlay == Where::LaterSibling || c.overlay == Where::EarlierSibling) overlayParent = &canvas;

        // Reads overlayParent when called, so the parent has to be chosen first. With Where::None
        // it stays null and the lambda must not run.
        auto addOverlay = [&] {
            SceneObject& panel = AddPanel(engine, *overlayParent, "Overlay");
            panel.GetComponent<FadingGroup>()->blocksRaycasts = c.blocksRaycasts;
            // Alpha 0 shows that catching a press depends on blocksRaycasts and raycastTarget, not
            // on whether the overlay can be seen.
            panel.GetComponent<FadingGroup>()->SetAlpha(0.f);  // invisible or not, it is there
            panel.AddComponent<Image>().raycastTarget = c.catches;
        };
        // Siblings draw in the order they are made, so this overlay comes before the window to lie
        // under it, while the other kinds are added once the button exists.
        if (c.overlay == Where::EarlierSibling) addOverlay();
        SceneObject& window = AddPanel(engine, canvas, "Window");
        window.GetComponent<FadingGroup>()->interactable = c.buttonInteractable;
        int clicks = 0;
        Button& button = AddButton(engine, window, clicks);
        if (c.overlay != Where::None && c.overlay != Where::EarlierSibling) addOverlay();

        Press(engine, centre);
        // Checked while the pointer is held: a button that will not click must not look pressed
        // either.
        EXPECT_EQ(button.pressed(), c.clicks);
        // Holds in every case, even for the disabled button: its image still catches the press,
        // though no click follows.
        EXPECT_TRUE(ui.pointerOverUI()) << "the press landed on some graphic";
        Release(engine, centre);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        EXPECT_FALSE(button.pressed());
    }
}

TEST(UISystem, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    Engine engine;
    UISystem& ui = engine.Service<UISystem>();
    SceneObject& canvas = AddCanvas(engine, "Screen", 0);
    int clicks = 0;
    Button& button = AddButton(engine, canvas, clicks);
    const glm::vec2 on(640, 360), off(100, 100);

    Press(engine, on);
    Release(engine, off);
    EXPECT_EQ(clicks, 0) << "dragged off before letting go";
    // The point (100, 100) has no graphic under it, so this press belongs to no button, and
    // releasing over one later must not make a click.
    Press(engine, off);
    EXPECT_FALSE(ui.pointerOverUI());
    Release(engine, on);
    EXPECT_EQ(clicks, 0) << "pressed elsewhere";

    // Both events are queued before a single Step. If only the pointer's last state in the frame
    // counted, it would read as up throughout and the tap would be lost.
    engine.input().QueuePointer(on, true);
    engine.input().QueuePointer(on, false);
    engine.Step(Frame);
    EXPECT_EQ(clicks, 1) << "a tap within one frame still clicks";

    Press(engine, on);
    // Changed between press and release, so the release has to check interactable again rather
    // than rely on what held at the press.
    button.interactable = false;
    Release(engine, on);
    EXPECT_EQ(clicks, 1) << "switched off while held";
    // A refused Click must not reach the listener either: the total of 2 at the end leaves room
    // for just the last tap.
    EXPECT_FALSE(button.Click());

    // A text label over the button does not catch presses.
    SceneObject& caption = engine.CreateObject("Caption", &button.transform());
    // As a stretched child of the button the caption covers all of it and draws above its image,
    // so a press on the button always meets the text first.
    caption.AddComponent<RectTransform>().Stretch();
    caption.AddComponent<TextLabel>().SetText("Play");
    button.interactable = true;
    Press(engine, on);
    Release(engine, on);
    EXPECT_EQ(clicks, 2);
}

TEST(UISystem, HitTestingFollowsTheCanvasScale) {
    struct Case {
        int width, height;
        glm::vec2 point;
        bool hits;
        const char* reason;
    };
    // The button is 200 x 80 canvas units in the middle of a 1280 x 720 reference layout.
    const Case cases[] = {
        {1280, 720, {640, 360}, true, "the middle at the reference size"},
        {1280, 720, {1100, 720}, false, "far right of the button at the reference size"},
        {2560, 1440, {1280, 720}, true, "the middle at twice the size"},
        {2560, 1440, {1100, 720}, true, "the button spans 1080..1480 pixels at twice the size"},
        {2560, 1440, {1490, 720}, false, "just past its right edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Engine engine;
        // The screen size is set before the canvas is made. At 2560 x 1440 the scale is 2, so the
        // 200 x 80 button covers 400 x 160 pixels around (1280, 720), which is why x = 1100 hits
        // there and misses at the reference size.
        engine.screen().width = c.width;
        engine.screen().height = c.height;
        UISystem& ui = engine.Service<UISystem>();
        int clicks = 0;
        Button& button = AddButton(engine, AddCanvas(engine, "Screen", 0), clicks);
        // Asked without any Step, so hit testing must work from the current layout and not wait
        // for a frame to prepare it.
        const Graphic* hit = ui.HitTest(c.point);
        EXPECT_EQ(hit != nullptr, c.hits);
        if (hit) {
            // The graphic that is hit is the Image, which sits on the same object as the Button,
            // so the objects are compared and not the components.
            EXPECT_EQ(&hit->sceneObject(), &button.sceneObject());
        }
    }
}

TEST(UISystem, ExtraFingersPressButtonsAndThePointersOwnFingerClicksOnce) {
    Engine engine;
    SceneObject& canvas = AddCanvas(engine, "Screen", 0);
    int clicks = 0;
    Button& button = AddButton(engine, canvas, clicks);
    const glm::vec2 on(640, 360), off(100, 100);
    InputState& input = engine.input();

    // A mouse press comes as the pointer and as finger 0, which drives it: one click, not two.
    input.QueuePointer(on, true);
    input.QueueTouch(0, on, Touch::Phase::Began, true);
    engine.Step(Frame);
    input.QueuePointer(on, false);
    // The flag that ties finger 0 to the pointer is given when it begins and not repeated here,
    // yet the pair must still count as one click.
    input.QueueTouch(0, on, Touch::Phase::Ended);
    engine.Step(Frame);
    EXPECT_EQ(clicks, 1);

    // A second finger on a phone: pressed while down, clicked when lifted over the button.
    input.QueueTouch(2, on, Touch::Phase::Began);
    engine.Step(Frame);
    EXPECT_TRUE(button.pressed());
    input.QueueTouch(2, on, Touch::Phase::Ended);
    engine.Step(Frame);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button.pressed());

    input.QueueTouch(3, on, Touch::Phase::Began);
    engine.Step(Frame);
    // The finger leaves the button in a frame of its own before it lifts, so the lift at the
    // outside point has to cancel the press and not complete it.
    input.QueueTouch(3, off, Touch::Phase::Moved);
    engine.Step(Frame);
    input.QueueTouch(3, off, Touch::Phase::Ended);
    engine.Step(Frame);
    EXPECT_EQ(clicks, 2) << "slid off before lifting";
    EXPECT_FALSE(button.pressed());
}

}  // namespace
}  // namespace horde

namespace horde {
namespace {

/// A `size` button whose top-left corner is at `at` on the canvas.
Button& AddSmallButton(Engine& engine, SceneObject& parent, const char* name, glm::vec2 at, glm::vec2 size,
                       int& clicks) {
    SceneObject& o = engine.CreateObject(name, &parent.transform());
    o.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, at, size);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.AddListener([&clicks] { ++clicks; });
    return b;
}

void Tap(Engine& engine, glm::vec2 at) {
    Press(engine, at);
    Release(engine, at);
}

TEST(UISystemTouchAreas, ASmallButtonTakesAFingerBesideItsDrawing) {
    struct Case {
        float pixelsPerPoint;
        glm::vec2 at;
        bool clicks;
        const char* reason;
    };
    // A 28 x 28 button at 100..128 on a 1280 x 720 screen; a fingertip is 44 points.
    const Case cases[] = {
        {1.f, {114, 114}, true, "on its drawing"},
        {1.f, {134, 114}, true, "6 px right of it: inside the 44 px area around its middle"},
        {1.f, {137, 114}, false, "9 px right of it: past the area's 136.5"},
        {2.f, {150, 114}, true, "at two pixels a point the area is 88 px across"},
        {2.f, {160, 114}, false, "and ends at 158.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Engine engine;
        // Only the pixels per point change. The button is still drawn at 100..128, and its area
        // reaches half a fingertip from the middle at 114: 22 px puts the edge near 136, 44 px
        // near 158.
        engine.screen().pixelsPerPoint = c.pixelsPerPoint;
        SceneObject& canvas = AddCanvas(engine, "Screen", 0);
        int clicks = 0;
        AddSmallButton(engine, canvas, "Zoom", {100, 100}, {28, 28}, clicks);
        Tap(engine, c.at);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    }
}

TEST(UISystemTouchAreas, APressBetweenTwoSmallButtonsGoesToTheNearerAndNeverBoth) {
    Engine engine;
    SceneObject& canvas = AddCanvas(engine, "Screen", 0);
    int plus = 0, minus = 0;
    // The minimap's zoom pair: 28 x 28, 6 apart, one above the other.
    AddSmallButton(engine, canvas, "Plus", {100, 100}, {28, 28}, plus);
    AddSmallButton(engine, canvas, "Minus", {100, 134}, {28, 28}, minus);
    // The buttons cover y 100..128 and 134..162, so the gap's middle is 131. Areas of 44 centred
    // on each would be 92..136 and 126..170 and overlap, so the taps at 129 and 133 show the gap
    // being split.
    Tap(engine, {114, 129});
    Tap(engine, {114, 133});
    EXPECT_EQ(plus, 1) << "just under the upper one";
    EXPECT_EQ(minus, 1) << "just above the lower one";
    // An area that ends at 131 and is still 44 high starts at 87, so y = 90 is inside. Merely
    // trimming the centred area would leave its top at 92 and miss this tap.
    Tap(engine, {114, 90});
    Tap(engine, {114, 170});
    EXPECT_EQ(plus, 2) << "above the pair: the upper one grew upwards";
    EXPECT_EQ(minus, 2) << "below it: the lower one grew downwards";

    const std::vector<TouchTarget>& targets = engine.Service<UISystem>().TouchTargets();
    ASSERT_EQ(targets.size(), 2u);
    // The two rules are checked together, since shrinking the areas would cure an overlap but
    // break the 44 px minimum.
    EXPECT_FALSE(TouchLayout::Overlap(targets[0].area, targets[1].area));
    for (const TouchTarget& t : targets) {
        EXPECT_GE(t.area.size().x, 44.f);
        EXPECT_GE(t.area.size().y, 44.f);
    }
}

TEST(UISystemTouchAreas, WhatIsDrawnOverAButtonKeepsThePressesOfItsArea) {
    Engine engine;
    SceneObject& canvas = AddCanvas(engine, "Screen", 0);
    int clicks = 0, other = 0;
    AddSmallButton(engine, canvas, "Small", {100, 100}, {28, 28}, clicks);
    // A window's box drawn later, right beside the button, and a button of the window on it.
    SceneObject& box = engine.CreateObject("Box", &canvas.transform());
    box.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, {130, 0}, {400, 400});
    box.AddComponent<Image>();
    // The button's area reaches to about 136 and the box starts at 130, so x = 134 lies in both
    // and draw order decides.
    Tap(engine, {134, 114});
    EXPECT_EQ(clicks, 0) << "the box drawn over the area takes the press";
    Tap(engine, {95, 114});
    EXPECT_EQ(clicks, 1) << "the free side of the area still works";

    // A backdrop over everything: the button under it is not listed and takes nothing.
    SceneObject& backdrop = AddPanel(engine, canvas, "Backdrop");
    backdrop.AddComponent<Image>();
    AddSmallButton(engine, backdrop, "Ok", {600, 300}, {100, 60}, other);
    // The backdrop and its button are new, so a frame has to run before the list of touch targets
    // is read.
    engine.Step(Frame);
    const std::vector<TouchTarget>& targets = engine.Service<UISystem>().TouchTargets();
    ASSERT_EQ(targets.size(), 1u) << "only the window's own button shows";
    EXPECT_EQ(&targets[0].widget->sceneObject(), engine.FindObject("Ok"));
    // The same tap that clicked a moment ago now lands on the backdrop, so the count stays at 1.
    Tap(engine, {95, 114});
    EXPECT_EQ(clicks, 1);
}

TEST(UISystemTouchAreas, TouchAreasStayInsideTheSafeArea) {
    Engine engine;
    engine.screen().safeLeft = 60.f;  // a notch on the left in landscape
    SceneObject& canvas = AddCanvas(engine, "Screen", 0);
    int clicks = 0;
    // Placed at the canvas's left edge, it moves in past the notch; its area keeps out too.
    AddSmallButton(engine, canvas, "Corner", {0, 0}, {28, 28}, clicks);
    engine.Step(Frame);
    const std::vector<TouchTarget>& targets = engine.Service<UISystem>().TouchTargets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_FLOAT_EQ(targets[0].drawn.min.x, 60.f);
    EXPECT_GE(targets[0].area.min.x, 60.f);
    EXPECT_GE(targets[0].area.min.y, 0.f);
    EXPECT_GE(targets[0].area.size().x, 44.f);
    // The button is drawn at 60..88 by 0..28. A centred area would end at x = 96 and y = 36 and
    // miss this tap; moved inside the limits, it covers 60..104 by 0..44.
    Tap(engine, {100, 40});
    EXPECT_EQ(clicks, 1) << "the area slid inwards, to the right of the drawing";
}

}  // namespace
}  // namespace horde
