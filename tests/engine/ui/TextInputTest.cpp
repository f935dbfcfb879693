/*
 * Checks a text field edited by keys, mouse, finger and clipboard, following queued input through
 * to the text, caret, selection and drawn quads. FieldWorld builds a canvas, a field and its
 * label, and its helpers queue events and then step the engine so that the field handles them.
 * Caret and selection are byte offsets into UTF-8 text, although moving, deleting and the limit
 * work by whole characters. Tests that compare screen positions need measured text and skip when
 * no fonts are ready.
 */
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Clipboard.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextFieldLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A name field on a 1280 x 720 canvas (canvas units are pixels), its text left-aligned on one
/// line, as the lobby's and the profile's fields are.
class FieldWorld : public test::TestWorld {
public:
    // Tests that use only keys, typed text and the clipboard pass false; those that press or draw
    // keep the renderer.
    explicit FieldWorld(bool withRenderer = true) {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        engine.Service<UISystem>();
        if (withRenderer) engine.Service<RenderSystem>();  // what measures the text, as in a window
        SceneObject& obj = engine.CreateObject("Field", &canvas.transform());
        // The field spans x 100 to 600 and y 100 to 160, which is where the tests' press positions
        // such as (104, 130) and (590, 130) come from.
        obj.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, {100.f, 100.f}, {500.f, 60.f});
        field = &obj.AddComponent<TextInput>();
        SceneObject& textObj = engine.CreateObject("Text", &obj.transform());
        textObj.AddComponent<RectTransform>().Stretch();
        label = &textObj.AddComponent<TextLabel>();
        label->alignment = TextAlignment::Left;
        // With one unwrapped, left-aligned line, byte 0 sits at the field's left edge, x = 100,
        // until the text scrolls, and a long text runs past the right edge instead of breaking.
        label->wrap = false;
        label->fontSize = 30.f;
        field->textComponent = label;
        Step();
    }
    bool fonts() { return engine.Service<RenderSystem>().text().ready(); }

    // Two calls in a row are quick enough to count as a double press if they also land close
    // together. A test that wants two single presses lets time pass between them or presses far
    // apart.
    void Press(glm::vec2 at, bool touch = false) {
        engine.input().QueuePointer(at, true, touch);
        Step();
        engine.input().QueuePointer(at, false, touch);
        Step();
    }
    /// Presses and releases `key` with the modifiers held, one frame each.
    void Key(const std::string& key, const std::vector<std::string>& held = {}) {
        // Modifiers go down before the key and come up after it, so they are already held when the
        // key's press is handled.
        for (const auto& h : held) engine.input().QueueKey(h, true);
        engine.input().QueueKey(key, true);
        Step();
        engine.input().QueueKey(key, false);
        for (const auto& h : held) engine.input().QueueKey(h, false);
        Step();
    }
    // Text is an event of its own, separate from key presses: Key("v") without a modifier enters
    // no letter.
    void Type(const std::string& text) {
        engine.input().QueueText(text);
        Step();
    }
    /// Focuses the field holding `text` with the caret at its end.
    void Edit(const std::string& text) {
        // Setting the text raises no change signal, so the paste test's list of changes holds the
        // paste alone. Focus from code selects nothing, unlike a finger's press, so text typed
        // next is added at the end.
        field->SetTextWithoutNotify(text);
        field->Focus();
    }
    /// Screen x where the caret sits before byte `offset`.
    float XOf(std::size_t offset) {
        // The layout is built anew from the field's present state, so the result includes any
        // scrolling. A value taken earlier is out of date once the text or the scroll changes.
        TextFieldLayout layout;
        layout.Build(*field, 1.f, engine.Service<RenderSystem>().text());
        return layout.PositionOf(offset).x;
    }
    // Relies on selectionStart not exceeding selectionEnd, since the unsigned difference would
    // wrap. That holds for a backward selection too: after Shift+Home the caret is at 0, yet the
    // selected text reads forwards. Without a selection the result is empty.
    std::string Selected() const {
        return field->text().substr(field->selectionStart(), field->selectionEnd() - field->selectionStart());
    }

    TextInput* field = nullptr;
    TextLabel* label = nullptr;
};

TEST(TextInput, KeysMoveTheCaretSelectAndDeleteByCharacter) {
    // "h\u00e9llo" is six bytes: the second character takes two.
    struct Step {
        const char* key;
        std::vector<std::string> held;
    };
    struct Case {
        std::vector<Step> keys;
        const char* typed;  // typed after the keys, may be empty
        const char* text;
        // A byte offset, so the end of the six-byte text is 6, not 5.
        std::size_t caret;
        const char* selected;
        const char* reason;
    };
    const std::vector<std::string> shift{"left shift"}, ctrl{"left ctrl"};
    // The characters of the text start at bytes 0, 1, 3, 4 and 5, and its end is 6. In the first
    // case two steps left go from 6 to 4, and the one-byte X moves the caret to 5. In the
    // Backspace case two steps right reach 3, and deleting bytes 1 and 2 leaves the caret at 1.
    const Case cases[] = {
        {{{"left", {}}, {"left", {}}},
         "X",
         "h\u00e9lXlo",
         5,
         "",
         "Left steps back a character; typing goes in at the caret"},
        {{{"home", {}}, {"right", {}}, {"right", {}}},
         "",
         "h\u00e9llo",
         3,
         "",
         "Right steps over the two bytes of \u00e9"},
        {{{"home", {}}, {"delete", {}}}, "", "\u00e9llo", 0, "", "Delete takes the character after the caret"},
        {{{"home", {}}, {"right", {}}, {"right", {}}, {"backspace", {}}},
         "",
         "hllo",
         1,
         "",
         "Backspace takes all of \u00e9"},
        {{{"end", {}}, {"backspace", {}}}, "", "h\u00e9ll", 5, "", "End goes to the end"},
        {{{"left", {}}, {"home", shift}}, "", "h\u00e9llo", 0, "h\u00e9ll", "Shift+Home selects back to the start"},
        {{{"home", {}}, {"right", shift}, {"right", shift}}, "Y", "Yllo", 1, "", "typing replaces the selection"},
        {{{"a", ctrl}}, "", "h\u00e9llo", 6, "h\u00e9llo", "Ctrl+A selects all"},
        {{{"a", {"left gui"}}}, "", "h\u00e9llo", 6, "h\u00e9llo", "so does Command+A"},
        {{{"a", ctrl}, {"backspace", {}}}, "", "", 0, "", "Backspace clears a selection"},
        {{{"a", ctrl}, {"delete", {}}}, "", "", 0, "", "so does Delete"},
        {{{"a", ctrl}, {"left", {}}}, "", "h\u00e9llo", 0, "", "Left lands on the selection's start"},
        {{{"home", {}}, {"end", shift}, {"right", {}}}, "", "h\u00e9llo", 6, "", "Right lands on its end"},
        {{{"home", {}}, {"backspace", {}}}, "", "h\u00e9llo", 0, "", "nothing before the start to delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        FieldWorld world(false);
        world.Edit("h\u00e9llo");
        for (const Step& s : c.keys) world.Key(s.key, s.held);
        // For an empty string the first char is the terminator, so no text event is queued.
        if (*c.typed) world.Type(c.typed);
        EXPECT_EQ(world.field->text(), c.text);
        EXPECT_EQ(world.field->caret(), c.caret);
        EXPECT_EQ(world.Selected(), c.selected);
        EXPECT_EQ(world.label->text(), c.text) << "the label shows what is edited";
    }
}

TEST(TextInput, AShortcutPressedAndLetGoWithinOneFrameStillCounts) {
    FieldWorld world(false);
    world.Edit("horde");
    // Both keys are down and up again before the frame runs, so by its end neither is held. The
    // shortcut can only work if the modifier is judged at the moment "a" went down, not by the
    // state the frame ends with.
    for (const char* key : {"left ctrl", "a"}) world.engine.input().QueueKey(key, true);
    for (const char* key : {"a", "left ctrl"}) world.engine.input().QueueKey(key, false);
    world.Step();
    EXPECT_EQ(world.Selected(), "horde") << "a quick Ctrl+A";
    // Drops the selection and puts the caret at 5, so that Shift+Home has something to select.
    world.Key("end");
    world.engine.input().QueueKey("left shift", true);
    world.engine.input().QueueKey("home", true);
    world.engine.input().QueueKey("home", false);
    world.engine.input().QueueKey("left shift", false);
    world.Step();
    EXPECT_EQ(world.Selected(), "horde") << "a quick Shift+Home selects back to the start";
    EXPECT_EQ(world.field->caret(), 0u);
}

TEST(TextInput, AHeldKeyRepeatsButOnlyWhileHeld) {
    FieldWorld world(false);
    world.Edit("abcdef");
    // The press takes "f" and the two repeats take "e" and "d", which leaves "abc". A frame
    // without a repeat event deletes nothing, so the field keeps no repeat timer of its own.
    world.engine.input().QueueKey("backspace", true);
    world.Step();
    world.engine.input().QueueKeyRepeat("backspace");
    world.Step();
    world.engine.input().QueueKeyRepeat("backspace");
    world.Step();
    world.Step();  // held without a repeat: nothing more
    EXPECT_EQ(world.field->text(), "abc");
    world.engine.input().QueueKey("backspace", false);
    world.engine.input().QueueKeyRepeat("backspace");  // late, after the release
    world.Step();
    EXPECT_EQ(world.field->text(), "abc");

    // Two quick taps within one frame are two presses.
    for (bool down : {true, false, true, false}) world.engine.input().QueueKey("backspace", down);
    world.Step();
    EXPECT_EQ(world.field->text(), "a");
    for (bool down : {true, false, true, false}) world.engine.input().QueueKey("left", down);
    world.Step();
    EXPECT_EQ(world.field->caret(), 0u) << "two steps left, the second stopping at the start";
}

TEST(TextInput, TheLimitCountsCharactersWhateverTheirBytes) {
    struct Case {
        const char* start;
        const char* typed;
        const char* text;
        const char* reason;
    };
    // In the second case "ab" leaves room for two of the three characters, six bytes in all. In
    // the last one the four-byte character is the fourth, so the "z" after it no longer fits.
    const Case cases[] = {
        {"", "\u00e9\u00e9\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e9\u00e9",
         "four two-byte characters fill a limit of four"},
        {"ab", "\u4e2d\u6587\u5b57", "ab\u4e2d\u6587", "three-byte characters count once each"},
        {"abcd", "x", "abcd", "a full field takes nothing more"},
        {"abc", "\U0001F9DFz", "abc\U0001F9DF", "a four-byte character is one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        FieldWorld world(false);
        world.field->characterLimit = 4;
        world.Edit(c.start);
        world.Type(c.typed);
        EXPECT_EQ(world.field->text(), c.text);
    }
    FieldWorld world(false);
    world.field->characterLimit = 4;
    world.Edit("abcd");
    // The field is full at four characters. Counting the new text before removing the selected one
    // would leave no room for it.
    world.Key("a", {"left ctrl"});
    world.Type("\u00e9\u00e9");
    EXPECT_EQ(world.field->text(), "\u00e9\u00e9") << "typing over a selection frees its room first";
}

TEST(TextInput, PastesCopiesAndCutsThroughTheClipboard) {
    FieldWorld world(false);
    world.field->characterLimit = 8;
    std::vector<std::string> changes;
    Connection c = world.field->onValueChanged().Connect([&](const std::string& t) { changes.push_back(t); });
    // The clipboard is reached through static functions, not through the world, so the test fills
    // it itself before pasting.
    Clipboard::SetText("Zo\u00eb\nis here");
    world.Edit("ab");
    world.Key("v", {"right ctrl"});
    EXPECT_EQ(world.field->text(), "abZo\u00ebis ") << "the newline is dropped and the limit cuts";
    // One paste raises one signal with the final text, not one for each character.
    EXPECT_EQ(changes, std::vector<std::string>{"abZo\u00ebis "});

    world.Key("home");
    // Two steps with Shift select "ab", which the cut below moves to the clipboard.
    world.Key("right", {"left shift"});
    world.Key("right", {"left shift"});
    world.Key("x", {"left ctrl"});
    EXPECT_EQ(world.field->text(), "Zo\u00ebis ");
    EXPECT_EQ(Clipboard::GetText(), "ab");
    world.Key("end");
    world.Key("v", {"left ctrl"});
    // Six characters plus "ab" reach the limit of eight exactly, so nothing is cut this time.
    EXPECT_EQ(world.field->text(), "Zo\u00ebis ab");
    world.Key("a", {"left ctrl"});
    world.Key("c", {"left ctrl"});
    EXPECT_EQ(Clipboard::GetText(), "Zo\u00ebis ab");
    // The field is full, so this paste fits only because the selected text is removed first.
    world.Key("v", {"left ctrl"});
    EXPECT_EQ(world.field->text(), "Zo\u00ebis ab") << "a paste replaces the selection";
    world.Key("v");
    EXPECT_EQ(world.field->text(), "Zo\u00ebis ab") << "V alone is not a paste (its letter comes as typed text)";
}

TEST(TextInput, APressPutsTheCaretWhereItLandsAndADragSelects) {
    FieldWorld world;
    if (!world.fonts()) GTEST_SKIP() << "no fonts to measure the text with";
    world.field->SetTextWithoutNotify("Horde leader");
    const float y = 130.f;
    // One pixel past the boundary before byte 3 is closer to that boundary than to the next, so
    // the caret settles on 3.
    world.Press({world.XOf(3) + 1.f, y});  // just after "Hor"
    ASSERT_TRUE(world.field->focused());
    EXPECT_EQ(world.field->caret(), 3u);
    EXPECT_FALSE(world.field->hasSelection()) << "a mouse focus selects nothing";
    world.Press({104.f, y});
    EXPECT_EQ(world.field->caret(), 0u) << "at the left edge";
    world.Press({590.f, y});
    EXPECT_EQ(world.field->caret(), 12u) << "right of the text: its end";

    world.StepSeconds(1.0);
    // Press, move and release each get a frame. The press anchors the selection at byte 1 and the
    // move carries its other end to byte 5, which covers "orde"; the typed "-" then replaces those
    // four letters.
    world.engine.input().QueuePointer({world.XOf(1), y}, true);
    world.Step();
    world.engine.input().QueuePointerMove({world.XOf(5), y});
    world.Step();
    world.engine.input().QueuePointer({world.XOf(5), y}, false);
    world.Step();
    EXPECT_EQ(world.Selected(), "orde") << "dragged across";
    world.Type("-");
    EXPECT_EQ(world.field->text(), "H- leader");
}

TEST(TextInput, ADoublePressOrAFingersFocusSelectsAll) {
    FieldWorld world;
    world.field->SetTextWithoutNotify("Horde");
    world.Press({150.f, 130.f}, true);
    ASSERT_TRUE(world.field->focused());
    EXPECT_EQ(world.Selected(), "Horde") << "a phone's field takes focus with all of it selected";
    world.Type("Z");
    EXPECT_EQ(world.field->text(), "Z") << "so the first letter replaces it";

    // The edit is ended so that the mouse press has to take focus again. The finger pressed this
    // same spot only a few frames ago, yet the two must not pair up as a double press.
    world.field->EndEdit();
    world.field->SetTextWithoutNotify("Horde");
    world.Press({150.f, 130.f});
    EXPECT_FALSE(world.field->hasSelection());
    // Two pixels across and one up or down from the last press is still near enough to be its
    // second half.
    world.Press({152.f, 131.f});
    EXPECT_EQ(world.Selected(), "Horde") << "a double click";

    world.StepSeconds(1.0);
    world.Press({150.f, 130.f});
    // Waits just past the limit, so the same spot pressed again too late stays a single press.
    world.StepSeconds(TextInput::DoublePressTime + 0.1);
    world.Press({150.f, 130.f});
    EXPECT_FALSE(world.field->hasSelection()) << "two slow presses are two presses";
    // Quick enough after the last press but 250 pixels away, so time alone does not make a double
    // press.
    world.Press({400.f, 130.f});
    EXPECT_FALSE(world.field->hasSelection()) << "and two quick ones far apart too";
}

TEST(TextInput, DrawsTheSelectionBehindTheTextAndACaretThatShowsAtOnce) {
    FieldWorld world;
    if (!world.fonts()) GTEST_SKIP() << "no fonts to measure the text with";
    world.field->SetTextWithoutNotify("Horde");
    world.field->Focus();
    // From the end at byte 5, two steps left with Shift put the caret at 3 and select bytes 3 to
    // 5, "de".
    world.Key("left", {"left shift"});
    world.Key("left", {"left shift"});
    UiDrawList list;
    list.Build(world.engine, world.engine.Service<RenderSystem>().text());
    std::vector<const UiVertex*> shapes;
    // A quad is six vertices in a row, so looking at the first of each six is enough to read its
    // shape. With glyphs left out, the band and the caret remain, in drawing order.
    for (std::size_t i = 0; i < list.vertices().size(); i += 6) {
        if (static_cast<int>(list.vertices()[i].params.x) != static_cast<int>(UiShape::Glyph)) {
            shapes.push_back(&list.vertices()[i]);
        }
    }
    ASSERT_EQ(shapes.size(), 2u) << "the selection band and the caret";
    // Takes the smallest x of all six vertices, so the check does not depend on their order within
    // the quad.
    auto left = [](const UiVertex* v) {
        float x = v->position.x;
        for (int k = 0; k < 6; ++k) x = std::min(x, v[k].position.x);
        return x;
    };
    auto right = [](const UiVertex* v) {
        float x = v->position.x;
        for (int k = 0; k < 6; ++k) x = std::max(x, v[k].position.x);
        return x;
    };
    EXPECT_NEAR(left(shapes[0]), world.XOf(3), 0.5f) << "the band starts after \"Hor\"";
    EXPECT_NEAR(right(shapes[0]), world.XOf(5), 0.5f) << "and ends after the text";
    // The selection was made leftwards, so its moving end is the left one, and the caret shares
    // its x with the start of the band.
    EXPECT_NEAR(left(shapes[1]), world.XOf(3), 0.5f) << "the caret sits at the moving end";
    EXPECT_LT(shapes[0]->color.a, 1.f) << "the band lets the text show through";
}

/// Left and right screen x of the six vertices of a quad.
glm::vec2 Span(const UiVertex* v) {
    // x holds the left edge and y the right edge; the y component is not a vertical position. Both
    // start from the first vertex, so the minimum and maximum are taken over real positions only.
    glm::vec2 span(v->position.x);
    for (int k = 0; k < 6; ++k) span = {std::min(span.x, v[k].position.x), std::max(span.y, v[k].position.x)};
    return span;
}

TEST(TextInput, ATextWiderThanItsFieldScrollsWithTheCaretAndShowsOnlyInsideTheField) {
    FieldWorld world;
    if (!world.fonts()) GTEST_SKIP() << "no fonts to measure the text with";
    const float left = 100.f, right = 600.f;  // the field's edges
    // Builds a new draw list and checks that each quad lies between the field's edges, with a
    // little slack for rounding. The count is returned because an empty list would pass the edge
    // checks too.
    auto drawnInside = [&world, left, right] {
        UiDrawList list;
        list.Build(world.engine, world.engine.Service<RenderSystem>().text());
        int quads = 0;
        for (std::size_t i = 0; i < list.vertices().size(); i += 6) {
            const glm::vec2 span = Span(&list.vertices()[i]);
            EXPECT_GE(span.x, left - 0.01f);
            EXPECT_LE(span.y, right + 0.01f);
            ++quads;
        }
        return quads;
    };

    world.field->SetTextWithoutNotify("Horde");
    world.field->Focus();
    world.Step();
    EXPECT_FLOAT_EQ(world.XOf(0), left) << "a text that fits stays where its label puts it";

    world.field->EndEdit();
    const std::string name(24, 'W');
    world.field->SetTextWithoutNotify(name);
    world.Step();
    // Letter widths depend on the font, and the scrolling checks below mean nothing unless the
    // name really is too wide.
    ASSERT_GT(world.XOf(name.size()), right) << "24 wide letters run past the field";
    EXPECT_FLOAT_EQ(world.XOf(0), left) << "not being edited, the field shows the start";
    EXPECT_GT(drawnInside(), 10) << "and draws what fits";
    {
        UiDrawList list;
        list.Build(world.engine, world.engine.Service<RenderSystem>().text());
        for (std::size_t i = 0; i < list.vertices().size(); i += 6) {
            // A quad cut by a clip keeps the half size of the whole one.
            const UiVertex* v = &list.vertices()[i];
            EXPECT_NEAR(Span(v).y - Span(v).x, 2.f * v->halfSize.x, 0.01f) << "whole letters ending in dots, none cut";
        }
    }

    world.Press({left + 10.f, 130.f});
    ASSERT_TRUE(world.field->focused());
    // The press near the left edge only takes focus. Moving to the end puts the caret beyond the
    // right edge of the unscrolled text, which forces the scroll.
    world.Key("end");
    const float caretX = world.XOf(world.field->caret());
    EXPECT_GE(caretX, left);
    EXPECT_LE(caretX, right) << "the caret at the end is in view";
    EXPECT_LT(world.XOf(0), left) << "the start scrolled out to the left";
    EXPECT_GT(drawnInside(), 10) << "glyphs, caret and all inside the field";

    // Measured while the text is scrolled, so a press handler that ignored the scroll would pick a
    // letter nearer the start than 20.
    const float x20 = world.XOf(20);
    world.StepSeconds(1.0);  // no double press
    world.Press({x20 + 1.f, 130.f});
    EXPECT_EQ(world.field->caret(), 20u) << "a press finds the letter drawn under it, scrolled";

    world.Key("home");
    EXPECT_FLOAT_EQ(world.XOf(0), left) << "Home brings the start back";
    // Scrolls away from the start again; after Home the text already shows its start, and the last
    // check would pass without EndEdit doing anything.
    world.Key("end");
    world.field->EndEdit();
    world.Step();
    EXPECT_FLOAT_EQ(world.XOf(0), left) << "the edit over, the start shows again";
}

}  // namespace
}  // namespace horde
