/*
 * Checks text layout through the public results of a real font set: line counts and widths, glyph
 * boxes and colours, and the atlas's dirty rows. The fixture loads the fonts before each test, and
 * a failed load skips that test instead of failing it. Expected widths are measured with the same
 * renderer at the same pixel size, so the tests hold no font metrics of their own. Most cases sit
 * in tables whose last field explains the expectation and is printed on failure.
 */
#include "engine/render/TextRenderer.h"

#include <string_view>

#include <gtest/gtest.h>

namespace horde {
namespace {

constexpr float Size = 20.f;

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so no test measures text
        // without fonts.
        if (Status s = text.LoadDefaultFonts(HORDE_TEST_RESOURCES); !s) GTEST_SKIP() << s.error();
    }
    float Width(std::string_view s) { return text.Measure(s, Size).x; }
    // Colour and ellipsis stay at the TextStyle defaults here; tests that need them build their
    // own style.
    TextLayout Lay(std::string_view s, TextAlignment alignment, glm::vec2 min, glm::vec2 max, bool wrap = true) {
        TextStyle style;
        style.pixelSize = Size;
        style.alignment = alignment;
        style.wrap = wrap;
        TextLayout out;
        text.Layout(s, style, min, max, out);
        return out;
    }
    // GoogleTest builds a new fixture for each test, so every test starts with its own renderer.
    TextRenderer text;
};

TEST_F(TextRendererTest, WrapsAtTheLastSpaceThatFits) {
    const float two = Width("alpha beta");
    // One pixel of slack keeps rounding from pushing "beta" down, yet leaves no room for "gamma".
    const TextLayout l = Lay("alpha beta gamma", TextAlignment::TopLeft, {0.f, 0.f}, {two + 1.f, 200.f});
    ASSERT_EQ(l.lines.size(), 2u);
    // The space at the break is not counted: the first line is exactly as wide as "alpha beta"
    // measured alone.
    EXPECT_FLOAT_EQ(l.lines[0].width, two);
    EXPECT_FLOAT_EQ(l.lines[1].width, Width("gamma"));
    EXPECT_FLOAT_EQ(l.size.y, 2.f * l.lineHeight);
    EXPECT_FLOAT_EQ(l.size.x, two);
}

TEST_F(TextRendererTest, BreaksOnlyWhereItMust) {
    struct Case {
        const char* text;
        float width;  // in widths of "M"
        bool wrap;
        std::size_t lines;
        const char* why;
    };
    const Case cases[] = {
        {"MMMMMMMM", 3.5f, true, 3u, "a word wider than the box breaks inside itself"},
        {"one\ntwo", 100.f, true, 2u, "a newline always breaks"},
        {"one two three four", 3.f, false, 1u, "without wrapping only newlines break"},
        {"fits    ", 4.f, true, 1u, "trailing spaces never push a line over"},
        {"", 10.f, true, 1u, "empty text is one empty line"},
    };
    // Box widths scale with the font's own "M": 3.5 of them hold three whole letters, so eight
    // split 3 + 3 + 2 into three lines.
    const float m = Width("M");
    for (const Case& c : cases) {
        const TextLayout l = Lay(c.text, TextAlignment::TopLeft, {0.f, 0.f}, {c.width * m, 500.f}, c.wrap);
        EXPECT_EQ(l.lines.size(), c.lines) << c.why;
        if (c.wrap) {
            // Unwrapped lines may run past the box, so only wrapping cases are held to its width,
            // with half a pixel for rounding.
            for (const auto& line : l.lines) EXPECT_LE(line.width, c.width * m + 0.5f) << c.why;
        }
    }
}

TEST_F(TextRendererTest, AlignsEachLineAndTheBlockInsideTheRectangle) {
    struct Case {
        TextAlignment alignment;
        float left;  // expected line start, given the line's width w
        float top;   // expected block top, given its height h
        const char* why;
    };
    // The box is 400 by 200, which puts its centre at (300, 150), the point the centred cases are
    // worked out from.
    const glm::vec2 min(100.f, 50.f), max(500.f, 250.f);
    const float w = Width("Ready"), h = text.LineHeight(Size);
    const Case cases[] = {
        {TextAlignment::TopLeft, 100.f, 50.f, "flush with the top left corner"},
        {TextAlignment::Center, 300.f - w / 2.f, 150.f - h / 2.f, "centred both ways"},
        {TextAlignment::Right, 500.f - w, 150.f - h / 2.f, "flush right, middle"},
        {TextAlignment::BottomRight, 500.f - w, 250.f - h, "flush with the bottom right corner"},
        {TextAlignment::Bottom, 300.f - w / 2.f, 250.f - h, "centred at the bottom"},
    };
    for (const Case& c : cases) {
        const TextLayout l = Lay("Ready", c.alignment, min, max);
        ASSERT_EQ(l.lines.size(), 1u) << c.why;
        EXPECT_NEAR(l.lines[0].left, c.left, 0.01f) << c.why;
        // Glyphs hang from the baseline; the top of a capital sits just under the block's top.
        float glyphTop = 1e9f;
        // If no glyph came out, the huge starting value would remain and fail the upper bound
        // below.
        for (const auto& g : l.glyphs) glyphTop = std::min(glyphTop, g.min.y);
        EXPECT_GE(glyphTop, c.top - 1.f) << c.why;
        EXPECT_LE(glyphTop, c.top + h * 0.5f) << c.why;
    }
}

TEST_F(TextRendererTest, ColourTagsColourTheirRunAndPrintNothing) {
    TextStyle style;
    style.pixelSize = Size;
    // The half alpha differs from a tag's opaque-looking six digits, so the test can tell that a
    // tag replaces only red, green and blue.
    style.color = glm::vec4(1.f, 1.f, 1.f, 0.5f);
    TextLayout l;
    text.Layout("a<color=#ff0000>b<color=#00ff00>c</color>d</color>e", style, {0.f, 0.f}, {1000.f, 100.f}, l);
    // Stops here on a wrong count, since the loop below indexes five glyphs.
    ASSERT_EQ(l.glyphs.size(), 5u);
    const glm::vec4 expected[] = {{1.f, 1.f, 1.f, 0.5f},
                                  {1.f, 0.f, 0.f, 0.5f},
                                  {0.f, 1.f, 0.f, 0.5f},
                                  {1.f, 0.f, 0.f, 0.5f},
                                  {1.f, 1.f, 1.f, 0.5f}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.glyphs[i].color, expected[i]) << "glyph " << i << ": tags nest, alpha stays the label's";
    }

    // The layout from above is passed in again, so a count of 3 also shows that old glyphs are
    // replaced, not added to. The space takes up room but yields no glyph.
    text.Layout("1 <2", style, {0.f, 0.f}, {1000.f, 100.f}, l);
    EXPECT_EQ(l.glyphs.size(), 3u) << "a '<' that opens no known tag is printed";
}

TEST_F(TextRendererTest, ReadsUtf8AsCodePoints) {
    // Five bytes make three code points; counting bytes would give 5.
    const TextLayout accented = Lay("\xC3\xA9t\xC3\xA9", TextAlignment::TopLeft, {0.f, 0.f}, {1000.f, 100.f});  // "été"
    ASSERT_EQ(accented.lines.size(), 1u);
    EXPECT_EQ(accented.lines[0].charCount, 3);
    EXPECT_EQ(accented.glyphs.size(), 3u);
    // 0xC3 opens a two-byte sequence, but the text ends before its second byte.
    const TextLayout broken = Lay("a\xC3", TextAlignment::TopLeft, {0.f, 0.f}, {1000.f, 100.f});
    EXPECT_EQ(broken.lines[0].charCount, 2) << "a cut-off sequence reads as one replacement character";
}

TEST_F(TextRendererTest, BakesEachGlyphOncePerPixelSize) {
    // Clears whatever was marked earlier, so the rows read next come from this measurement alone.
    text.atlas().ClearDirty();
    // Called for its side effect: measuring is enough to bake glyphs, without any layout.
    Width("Horde");
    const glm::ivec2 afterFirst = text.atlas().dirtyRows();
    // The range runs from x up to y, so x < y means some rows changed and x >= y means none did.
    EXPECT_LT(afterFirst.x, afterFirst.y) << "new glyphs were drawn into the atlas";
    text.atlas().ClearDirty();
    Width("Horde");
    EXPECT_GE(text.atlas().dirtyRows().x, text.atlas().dirtyRows().y)
        << "the same text at the same size bakes nothing new";
    text.Measure("Horde", Size * 2.f);
    EXPECT_LT(text.atlas().dirtyRows().x, text.atlas().dirtyRows().y) << "another size is baked separately";
    // Asking for 1.8 times rather than exactly double leaves room for widths that do not scale
    // perfectly.
    EXPECT_GT(text.Measure("Horde", Size * 2.f).x, Width("Horde") * 1.8f);
}

TEST_F(TextRendererTest, AnEllipsisCutsALineShortInsideItsRectangle) {
    const float dots = Width("\u2026");
    const float m = Width("M");
    struct Case {
        const char* text;
        const char* room;  // the rectangle holds this, the dots and a third of an "M"; null: wide
        TextAlignment alignment;
        const char* kept;  // what shows before the dots; null: the whole text, no dots
        const char* why;
    };
    const Case cases[] = {
        {"Ratatosk", nullptr, TextAlignment::Left, nullptr, "a text that fits is left alone"},
        {"MMMMMMMMMM", "MMM", TextAlignment::Left, "MMM", "only what fits with the dots stays"},
        {"MMM MMMMMM", "MMM ", TextAlignment::Left, "MMM", "no space hangs before the dots"},
        {"MMMMMMMMMM", "MMM", TextAlignment::Right, "MMM", "the cut line is aligned as any other"},
        {"<color=#ff0000>MMMMMMMMMM</color>", "MMM", TextAlignment::Left, "MMM", "tags stay out of the count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TextStyle style;
        style.pixelSize = Size;
        style.alignment = c.alignment;
        style.wrap = false;
        style.ellipsis = true;
        TextLayout l;
        // A third of an "M" absorbs rounding but cannot admit another letter: with room for "MMM",
        // a fourth "M" would overrun by two thirds of its width.
        const float right = c.room ? Width(c.room) + dots + m / 3.f : 20.f * m;
        text.Layout(c.text, style, {0.f, 0.f}, {right, 100.f}, l);
        ASSERT_EQ(l.lines.size(), 1u);
        if (!c.kept) {
            // Laying out the same text without the ellipsis gives the reference: when everything
            // fits, the option must change nothing.
            TextLayout plain;
            style.ellipsis = false;
            text.Layout(c.text, style, {0.f, 0.f}, {right, 100.f}, plain);
            EXPECT_FLOAT_EQ(l.lines[0].width, plain.lines[0].width);
            EXPECT_EQ(l.glyphs.size(), plain.glyphs.size());
            continue;
        }
        EXPECT_NEAR(l.lines[0].width, Width(c.kept) + dots, 0.5f);
        EXPECT_LE(l.lines[0].width, right);
        EXPECT_GE(l.lines[0].left, 0.f);
        if (c.alignment == TextAlignment::Right) {
            EXPECT_NEAR(l.lines[0].left + l.lines[0].width, right, 0.5f);
        }
        for (const TextLayout::Glyph& g : l.glyphs) EXPECT_LE(g.max.x, right + 0.5f);
        // The kept texts are ASCII, so bytes equal characters; the dots are one code point, making
        // "MMM" count 3 + 1 = 4.
        EXPECT_EQ(l.lines[0].charCount, static_cast<int>(std::string_view(c.kept).size()) + 1);
        // In the tagged case the cut falls before the closing tag, so the dots must be red as
        // well.
        EXPECT_EQ(l.glyphs.back().color, l.glyphs.front().color) << "the dots in the colour of the text";
    }

    // Wrap is left at its default, which this check relies on being on: ten letters in a box four
    // wide need more than one line.
    TextStyle wrapped;
    wrapped.pixelSize = Size;
    wrapped.ellipsis = true;
    TextLayout l;
    text.Layout("MMMMMMMMMM", wrapped, {0.f, 0.f}, {4.f * m, 100.f}, l);
    EXPECT_GT(l.lines.size(), 1u) << "a wrapping label wraps rather than cuts";
}

}  // namespace
}  // namespace horde
