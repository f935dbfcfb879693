/*
 * Checks that a text field and the platform's on-screen keyboard agree on text and selection
 * through an edit. KeyboardWorld puts recorders in the keyboard's open, sync and close callbacks,
 * so what the field asks for ends up in lists a test can read. In the other direction a test calls
 * Edited or Ended and then steps the engine, after which the field's text, caret and signals are
 * compared. Positions exchanged with the keyboard count characters, while the field's own caret
 * counts bytes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/ScreenKeyboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A name field at (100, 100)-(600, 160) of a 1280 x 720 canvas, and a screen keyboard whose
/// platform side only writes down what it was asked to do.
class KeyboardWorld : public test::TestWorld {
public:
    // The canvas comes first because the field is parented to it, and the callbacks are in place
    // before a press can open the keyboard. The closing Step runs one frame over the new objects
    // before a test touches them.
    KeyboardWorld() {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        engine.Service<UISystem>();
        SceneObject& obj = engine.CreateObject("Field", &canvas.transform());
        // The corner (100, 100) plus the size 500 x 60 gives the far corner (600, 160). Presses at
        // (150, 130) land inside, the one at (900, 500) outside.
        obj.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, {100.f, 100.f}, {500.f, 60.f});
        field = &obj.AddComponent<TextInput>();
        // The longest text in the typing test has six characters, so nothing is cut there; the
        // limit test lowers this to 5.
        field->characterLimit = 24;
        SceneObject& textObj = engine.CreateObject("Text", &obj.transform());
        textObj.AddComponent<RectTransform>().Stretch();
        label = &textObj.AddComponent<TextLabel>();
        field->textComponent = label;
        keyboard = &engine.Service<ScreenKeyboard>();
        // Each call is stored as a copy, so a test can still read an earlier request after the
        // edit has moved on.
        keyboard->open = [this](const ScreenKeyboard::Field& f) { opened.push_back(f); };
        keyboard->sync = [this](const ScreenKeyboard::Field& f) { synced.push_back(f); };
        keyboard->close = [this] { ++closed; };
        changed = field->onValueChanged().Connect([this](const std::string& t) { values.push_back(t); });
        ended = field->onEndEdit().Connect([this](const std::string& t) { endings.push_back(t); });
        Step();
    }
    // Down and up go into separate frames, so the field sees the pointer held for one step. The
    // touch flag selects finger or mouse behaviour.
    void Press(glm::vec2 at, bool touch) {
        engine.input().QueuePointer(at, true, touch);
        Step();
        engine.input().QueuePointer(at, false, touch);
        Step();
    }
    /// The platform reports the element's text and selection, as between two frames.
    void Typed(const std::string& text, std::size_t start, std::size_t end) {
        // start and end count characters; equal values mean a caret without a selection.
        keyboard->Edited(text, start, end);
        Step();
    }

    TextInput* field = nullptr;
    TextLabel* label = nullptr;
    ScreenKeyboard* keyboard = nullptr;
    std::vector<ScreenKeyboard::Field> opened;
    // Corrections sent back to the element. The press that opens the keyboard adds none, which
    // lets the limit test expect exactly one entry; a later press that moves the caret does add
    // one.
    std::vector<ScreenKeyboard::Field> synced;
    int closed = 0;
    std::vector<std::string> values;
    std::vector<std::string> endings;
    Connection changed;
    Connection ended;
};

TEST(TextInputKeyboard, AFingersPressOpensTheKeyboardOnTheTextWithAllOfItSelected) {
    KeyboardWorld world;
    world.field->SetTextWithoutNotify("Zoë");
    world.Press({150.f, 130.f}, true);
    ASSERT_TRUE(world.field->focused());
    ASSERT_EQ(world.opened.size(), 1u);
    const ScreenKeyboard::Field& f = world.opened[0];
    EXPECT_EQ(f.text, "Zoë");
    EXPECT_EQ(f.selectionStart, 0u);
    EXPECT_EQ(f.selectionEnd, 3u) << "in characters, not the four bytes of the text";
    EXPECT_EQ(f.characterLimit, 24u);
    // The vector holds two corners, not an origin and a size: 100 + 500 = 600 and 100 + 60 = 160.
    EXPECT_EQ(f.rect, glm::vec4(100.f, 100.f, 600.f, 160.f))
        << "where the field is, so the page puts its element there";
    EXPECT_TRUE(world.keyboard->editing(world.field));
}

TEST(TextInputKeyboard, AMouseEditsInTheFieldItselfAndNeverAsksForTheKeyboard) {
    KeyboardWorld world;
    world.field->SetTextWithoutNotify("Horde");
    world.Press({150.f, 130.f}, false);
    ASSERT_TRUE(world.field->focused());
    EXPECT_TRUE(world.opened.empty());
    // The mouse press left the caret at the end with nothing selected, so "Horde" becomes
    // "Horde!". Had it selected everything, as a finger's press does, only "!" would remain.
    world.engine.input().QueueText("!");
    world.Step();
    EXPECT_EQ(world.field->text(), "Horde!");
}

TEST(TextInputKeyboard, WhatTheKeyboardTypesAppearsInTheFieldAsItIsTyped) {
    struct Row {
        std::string text;
        std::size_t start, end;  // characters
        std::string shown;
        // Bytes, unlike start and end. For "Zoe" with a combining mark the element reports
        // character 4, and the caret belongs at byte 3 + 2 = 5.
        std::size_t caretByte;
        const char* why;
    };
    // The rows are successive states of one edit in one world, so their order matters. Each report
    // carries the element's whole text, not a single keystroke.
    const std::vector<Row> rows = {
        {"Z", 1, 1, "Z", 1, "the first letter replaces the selected name"},
        {"Zo", 2, 2, "Zo", 2, "letters follow one by one"},
        {"Zoe\xCC\x88", 4, 4, "Zoe\xCC\x88", 5, "a composition's step: a combining mark after its letter"},
        {"Zo\xC3\xAB", 3, 3, "Zo\xC3\xAB", 4, "the composition settles on one precomposed letter"},
        {"Zo\xC3\xAB \xE3\x82\xBE\xE3\x83\xB3", 6, 6, "Zo\xC3\xAB \xE3\x82\xBE\xE3\x83\xB3", 11, "another script"},
        {"Zo\xC3\xAB \xF0\x9F\xA7\x9F", 5, 5, "Zo\xC3\xAB \xF0\x9F\xA7\x9F", 9,
         "an emoji, one character of four bytes"},
        {"Zoey \xF0\x9F\xA7\x9F", 5, 5, "Zoey \xF0\x9F\xA7\x9F", 5,
         "autocorrect replaced a word; the caret where the element says"},
        {"Zoey", 4, 4, "Zoey", 4, "Backspace took the emoji"},
    };
    KeyboardWorld world;
    world.field->SetTextWithoutNotify("Horde");
    world.Press({150.f, 130.f}, true);
    for (const Row& row : rows) {
        world.Typed(row.text, row.start, row.end);
        EXPECT_EQ(world.field->text(), row.shown) << row.why;
        EXPECT_EQ(world.label->text(), row.shown) << "the label shows it at once: " << row.why;
        EXPECT_EQ(world.field->caret(), row.caretByte) << row.why;
        EXPECT_FALSE(world.field->hasSelection()) << row.why;
        // Calling back() on an empty vector is undefined, so the test stops here if no change was
        // signalled.
        ASSERT_FALSE(world.values.empty());
        EXPECT_EQ(world.values.back(), row.shown) << "told as a change: " << row.why;
    }
    EXPECT_TRUE(world.synced.empty()) << "the field kept everything, so the element needs no correction";
    EXPECT_TRUE(world.endings.empty()) << "typing does not end the edit";
}

TEST(TextInputKeyboard, TheLimitHoldsForTheKeyboardsTextAndTheElementIsGivenWhatWasKept) {
    struct Row {
        std::string before;  // the field's text, caret at its end
        std::string typed;
        std::size_t caret;  // characters
        std::string kept;
        std::size_t keptCaret;  // characters
        const char* why;
    };
    // In the second row "Hoabrde" has seven characters, two over the limit of 5. The two just
    // before the reported caret go, which leaves "Ho" + "rde" and moves the caret from 4 to 2. In
    // the last row the text is within the limit once tab and newline are out, and the caret moves
    // from 6 to 4.
    const std::vector<Row> rows = {
        {"Horde", "Hordeab", 7, "Horde", 5, "letters typed at the limit drop"},
        {"Horde", "Hoabrde", 4, "Horde", 2, "in the middle, the newly typed letters go, not the end"},
        {"Hord", "Hord\xF0\x9F\xA7\x9F\xF0\x9F\xA7\x9F", 6, "Hord\xF0\x9F\xA7\x9F", 5, "characters count, not bytes"},
        {"Ho", "H\to\nde", 6, "Hode", 4, "a paste's tab and newline stay out of a name"},
    };
    // A new world per row keeps synced empty at the start, so the count of one belongs to this row
    // alone.
    for (const Row& row : rows) {
        KeyboardWorld world;
        world.field->characterLimit = 5;
        world.field->SetTextWithoutNotify(row.before);
        world.Press({150.f, 130.f}, true);
        world.Typed(row.typed, row.caret, row.caret);
        EXPECT_EQ(world.field->text(), row.kept) << row.why;
        ASSERT_EQ(world.synced.size(), 1u) << row.why;
        EXPECT_EQ(world.synced[0].text, row.kept) << "the element holds what the field kept: " << row.why;
        EXPECT_EQ(world.synced[0].selectionStart, row.keptCaret) << row.why;
        EXPECT_EQ(world.synced[0].selectionEnd, row.keptCaret) << row.why;
    }
}

TEST(TextInputKeyboard, DoneEndsTheEditAsEnterDoes) {
    KeyboardWorld world;
    world.field->SetTextWithoutNotify("Horde");
    world.Press({150.f, 130.f}, true);
    // Called directly because Typed would run a frame between the text and Done.
    world.keyboard->Edited("Rex", 3, 3);
    world.keyboard->Ended();  // the text and Done in the same gap between frames
    world.Step();
    EXPECT_FALSE(world.field->focused());
    ASSERT_EQ(world.endings.size(), 1u);
    EXPECT_EQ(world.endings[0], "Rex") << "the last text typed counts";
    EXPECT_EQ(world.closed, 1) << "the keyboard goes away";
    EXPECT_FALSE(world.keyboard->editing(world.field));
}

TEST(TextInputKeyboard, APressElsewhereOrAClosingWindowEndsTheEditAndPutsTheKeyboardAway) {
    KeyboardWorld world;
    world.Press({150.f, 130.f}, true);
    world.Typed("Rex", 3, 3);
    world.Press({900.f, 500.f}, true);
    EXPECT_FALSE(world.field->focused());
    ASSERT_EQ(world.endings.size(), 1u);
    EXPECT_EQ(world.endings[0], "Rex");
    EXPECT_EQ(world.closed, 1);

    // A second edit of the same field has to open the keyboard again, starting from the text the
    // first one left.
    world.Press({150.f, 130.f}, true);
    ASSERT_EQ(world.opened.size(), 2u);
    EXPECT_EQ(world.opened[1].text, "Rex");
    // No Step follows, so ending the edit and closing the keyboard must both happen inside
    // SetActive.
    world.field->sceneObject().SetActive(false);
    EXPECT_EQ(world.endings.size(), 2u) << "a window that closes over the field ends its edit";
    EXPECT_EQ(world.closed, 2);
}

TEST(TextInputKeyboard, APressInsideWhileEditingMovesTheElementsSelectionToo) {
    KeyboardWorld world;
    world.field->SetTextWithoutNotify("Horde");
    world.Press({150.f, 130.f}, true);
    // Lets the double-press time run out; otherwise the next press would select everything instead
    // of placing the caret.
    world.StepSeconds(1.0);
    world.Press({150.f, 130.f}, true);  // without a renderer the caret lands at the end
    ASSERT_FALSE(world.synced.empty());
    EXPECT_EQ(world.synced.back().selectionStart, 5u);
    EXPECT_EQ(world.synced.back().selectionEnd, 5u);
    EXPECT_EQ(world.opened.size(), 1u) << "the keyboard stays up";
}

TEST(TextInputKeyboard, WhatTheElementSaysAfterTheEditEndedIsDropped) {
    KeyboardWorld world;
    world.field->SetTextWithoutNotify("Horde");
    world.Press({150.f, 130.f}, true);
    world.field->EndEdit();
    // This report arrives when no edit is running. The next press and the extra step give it a
    // chance to surface if it had been kept.
    world.Typed("late", 4, 4);
    EXPECT_EQ(world.field->text(), "Horde");
    world.Press({150.f, 130.f}, true);
    world.Step();
    EXPECT_EQ(world.field->text(), "Horde") << "nothing left over reaches the next edit";
}

}  // namespace
}  // namespace horde
