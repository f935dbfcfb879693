/*
 * Checks the vertices and draw commands that UiDrawList makes from a live UI scene, without
 * looking at pixels. Apart from one test of ProgramFor alone, the tests set up a scene through the
 * Ui fixture, call its Build and read shapes, colours and positions back out of the vertices. Six
 * consecutive vertices make one quad. A changed component shows only after another Build, and
 * queued input needs an engine step before that. Checks that count letters depend on a loaded font
 * and are passed over without one.
 */
#include "engine/render/UiDrawList.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"

namespace horde {
namespace {

// A canvas at its reference size (scale 1), so canvas units are pixels.
struct Ui {
    Engine engine;
    Canvas* canvas = nullptr;
    UiDrawList list;

    // The expected pixel positions in the tests rest on this screen size, which is set before the
    // canvas is created.
    Ui() {
        engine.screen().width = 1280;
        engine.screen().height = 720;
        canvas = &engine.CreateObject("Canvas").AddComponent<Canvas>();
        engine.Service<UISystem>();  // routes presses to buttons
    }
    // With the first two arguments of Place at zero, position runs from the parent's top left
    // corner to the element's own, with y growing downwards: {20, 10} inside a parent at {100,
    // 100} starts at {120, 110}. A null parent means the canvas.
    SceneObject& Element(const char* name, glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent ? parent : &canvas->transform());
        o.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, position, size);
        return o;
    }
    // The rectangle is fixed, x from 100 to 300 and y from 100 to 180, so two images added under
    // the same parent cover each other exactly.
    Image& AddImage(const char* name, glm::vec4 color, std::string sprite = {}, Transform* parent = nullptr) {
        Image& image = Element(name, {100.f, 100.f}, {200.f, 80.f}, parent).AddComponent<Image>();
        image.color = color;
        image.sprite = std::move(sprite);
        return image;
    }
    // Tests build several times, so the list is emptied first or the old quads would be counted
    // again. Pointers and references into the vertices do not hold past this call; take them anew
    // afterwards.
    void Build() {
        list.Clear();
        list.Build(engine, engine.Service<RenderSystem>().text());
    }
    // Needs at least one quad, since front() of an empty vector is undefined. Tests that may draw
    // nothing look at the size first.
    glm::vec4 FirstColor() const { return list.vertices().front().color; }
    // The first vertex of every non-glyph quad, in drawing order.
    std::vector<const UiVertex*> Shapes() const {
        std::vector<const UiVertex*> out;
        // A step of 6 lands on the first vertex of each quad. The pointers lead into the list
        // itself, so a caller can reach the quad's other five vertices as p[1] to p[5], but only
        // until the next Build.
        for (std::size_t i = 0; i < list.vertices().size(); i += 6) {
            if (static_cast<int>(list.vertices()[i].params.x) != static_cast<int>(UiShape::Glyph)) {
                out.push_back(&list.vertices()[i]);
            }
        }
        return out;
    }
    int FirstShape() const { return static_cast<int>(list.vertices().front().params.x); }
};

TEST(UiDrawList, MapsSpriteNamesToShapes) {
    struct Case {
        const char* sprite;
        UiShape shape;
        const char* why;
    };
    const Case cases[] = {
        {"", UiShape::RoundedRect, "no sprite: a plain panel"},
        {"Icons/Crown", UiShape::RoundedRect, "a name we do not draw falls back to the panel"},
        {"UI/Button", UiShape::RoundedRect, "buttons are rounder panels"},
        {"UI/Circle", UiShape::Circle, "built-in disc"},
        {"UI/Ring", UiShape::Ring, "built-in ring"},
        {"UI/BloodSplash", UiShape::Blob, "built-in splash"},
        {"UI/Vignette", UiShape::Vignette, "built-in vignette, clear in the middle"},
        {"rt:Minimap", UiShape::Texture, "a render image shows its target"},
    };
    // A fresh Ui for each case keeps a single image in the list, so six vertices mean exactly one
    // quad. A failed ASSERT ends the whole test, not just the case, because the line after it
    // reads the first vertex.
    for (const Case& c : cases) {
        Ui ui;
        ui.AddImage("Image", glm::vec4(1.f), c.sprite);
        ui.Build();
        ASSERT_EQ(ui.list.vertices().size(), 6u) << c.why;
        EXPECT_EQ(ui.FirstShape(), static_cast<int>(c.shape)) << c.why;
    }
}

TEST(UiDrawList, MultipliesColourByEveryFadingGroupAbove) {
    Ui ui;
    SceneObject& outer = ui.Element("Outer", {0.f, 0.f}, {1280.f, 720.f});
    outer.AddComponent<FadingGroup>().SetAlpha(0.5f);
    SceneObject& inner = ui.Element("Inner", {0.f, 0.f}, {1280.f, 720.f}, &outer.transform());
    inner.AddComponent<FadingGroup>().SetAlpha(0.5f);
    ui.AddImage("Image", {1.f, 1.f, 1.f, 0.8f}, {}, &inner.transform());
    ui.Build();
    ASSERT_FALSE(ui.list.vertices().empty());
    // 0.8 of the image times 0.5 and 0.5 again gives 0.2. Counting only the nearest group would
    // give 0.4.
    EXPECT_FLOAT_EQ(ui.FirstColor().a, 0.8f * 0.25f);

    // The inner group stays at 0.5, so the zero has to reach the image from two levels up. The
    // list must then be empty, not filled with transparent quads.
    outer.GetComponent<FadingGroup>()->SetAlpha(0.f);
    ui.Build();
    EXPECT_TRUE(ui.list.vertices().empty()) << "a fully faded branch draws nothing";
}

TEST(UiDrawList, DarkensAButtonWhilePressed) {
    Ui ui;
    Image& image = ui.AddImage("Button", {0.8f, 0.6f, 0.4f, 1.f}, "UI/Button");
    Button& button = image.sceneObject().AddComponent<Button>();
    ui.Build();
    const glm::vec4 idle = ui.FirstColor();
    // The image spans 100 to 300 across and 100 to 180 down. A queued press reaches the button
    // only when the engine steps, so the step comes before pressed() is read.
    ui.engine.input().QueuePointer({150.f, 120.f}, true);  // inside the button
    ui.engine.Step(1.f / 60.f);
    ASSERT_TRUE(button.pressed());
    ui.Build();
    EXPECT_LT(ui.FirstColor().r, idle.r);
    // Equal ratios for red and blue mean that one factor scales them both. Alpha is compared
    // apart, as a pressed button must not turn see-through.
    EXPECT_FLOAT_EQ(ui.FirstColor().r / idle.r, ui.FirstColor().b / idle.b) << "darker, same hue";
    EXPECT_EQ(ui.FirstColor().a, idle.a);
}

TEST(UiDrawList, DrawsCanvasesBySortingOrderAndJoinsQuadsOfOneProgramIntoOneDraw) {
    Ui ui;
    Canvas& front = ui.engine.CreateObject("Front").AddComponent<Canvas>();
    front.sortingOrder = 10;
    // Top is created before Bottom, so drawing the images by age alone would put blue first; the
    // sorting order has to decide.
    SceneObject& top = ui.engine.CreateObject("Top", &front.transform());
    top.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {50.f, 50.f});
    top.AddComponent<Image>().color = glm::vec4(0.f, 0.f, 1.f, 1.f);
    ui.canvas->sortingOrder = 0;
    ui.AddImage("Bottom", {1.f, 0.f, 0.f, 1.f});
    ui.AddImage("Ring", {0.f, 1.f, 0.f, 1.f}, "UI/Ring");
    ui.Build();
    EXPECT_EQ(ui.FirstColor(), glm::vec4(1.f, 0.f, 0.f, 1.f)) << "the lower order draws first";
    EXPECT_EQ(ui.list.vertices().back().color, glm::vec4(0.f, 0.f, 1.f, 1.f));
    // Three quads, 18 vertices, go out as one command: neither the step to another canvas nor a
    // change of shape ends a run while program and texture stay the same.
    ASSERT_EQ(ui.list.commands().size(), 1u) << "panels and rings of both canvases share the cheap program";
    EXPECT_EQ(ui.list.commands()[0].program, UiProgram::Basic);

    // Text, a render image and a splash each need another build of the shader, so the run
    // splits there (or a small run moves up to the costlier build), and every command keeps to
    // one texture and a build that draws all its quads.
    TextLabel& label = ui.Element("Label", {0.f, 300.f}, {400.f, 50.f}).AddComponent<TextLabel>();
    label.SetText("Ready");
    ui.AddImage("Map", glm::vec4(1.f), "rt:Minimap");
    ui.AddImage("Splash", glm::vec4(1.f), "UI/BloodSplash");
    ui.Build();
    ASSERT_EQ(ui.list.textures().size(), 1u);
    // The texture is listed by its name without the "rt:" prefix of the sprite.
    EXPECT_EQ(ui.list.textures()[0], "Minimap");
    std::uint32_t covered = 0;
    // Each command draws vertexCount vertices from firstVertex, walked here one quad at a time.
    // ProgramFor gives the program a quad asks for, and Covers tells whether the command's program
    // can draw it. The number of commands is left open, because a small run may either split off
    // or move up to a costlier program.
    for (std::size_t k = 0; k < ui.list.commands().size(); ++k) {
        const UiDrawCommand& c = ui.list.commands()[k];
        covered += c.vertexCount;
        for (std::uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; v += 6) {
            const UiProgram needs = UiDrawList::ProgramFor(ui.list.vertices()[v].params);
            // A costlier build draws the cheaper ones' shapes; a cheap one only its own.
            EXPECT_TRUE(UiDrawList::Covers(c.program, needs)) << "command " << k;
        }
        if (k > 0) {
            // Two neighbours with the same program and texture should have been one command, so at
            // least one of the two must differ.
            const UiDrawCommand& before = ui.list.commands()[k - 1];
            EXPECT_TRUE(before.program != c.program || before.texture != c.texture)
                << "command " << k << " could have joined";
        }
    }
    // The counts have to add up to the whole list; a smaller sum means quads left undrawn, a
    // larger one quads drawn twice.
    EXPECT_EQ(covered, ui.list.vertices().size());
    if (ui.engine.Service<RenderSystem>().text().ready()) {
        EXPECT_EQ(ui.list.glyphCount(), 5);
    }
}

// Every draw costs the driver's time and every pixel shaded with a costlier build than it needs
// the rasteriser's: runs join, split and reorder between splashes, text and panels to keep both
// few, and never change what lies on top of what.
TEST(UiDrawList, GroupsPanelsTextAndSplashesIntoFewRunsKeepingWhatIsOnTop) {
    using P = UiProgram;
    struct Case {
        bool text;  // labels either side of the panel, else splashes
        glm::vec2 panelAt;
        glm::vec2 panelSize;
        std::vector<UiProgram> programs;
        const char* why;
    };
    // A covers 0 to 60 both ways and B starts at {600, 400}. The small panels have 4,000 and 1,600
    // pixels, the large one 120,000, and only the panel of the last case lies over A. Size decides
    // whether the panel may share a costlier program, and overlap whether it may move ahead of a
    // label.
    const Case cases[] = {
        {false, {100.f, 0.f}, {100.f, 40.f}, {P::Fancy}, "a small panel between two splashes shares their draw"},
        {false,
         {100.f, 0.f},
         {400.f, 300.f},
         {P::Fancy, P::Basic, P::Fancy},
         "a large panel keeps the cheap build, at the price of two more draws"},
        {true, {100.f, 0.f}, {40.f, 40.f}, {P::Text}, "a small panel between two labels shares their draw"},
        {true,
         {100.f, 0.f},
         {400.f, 300.f},
         {P::Basic, P::Text},
         "a large panel clear of the first label goes before both labels"},
        {true, {0.f, 0.f}, {400.f, 300.f}, {P::Text, P::Basic, P::Text}, "a panel over the first label stays over it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Ui ui;
        // GTEST_SKIP returns from the whole test, not from one case. The splash cases need no font
        // and stand first in the table, so they have already run by then.
        if (c.text && !ui.engine.Service<RenderSystem>().text().ready()) GTEST_SKIP() << "no font to draw labels";
        auto costly = [&](const char* name, glm::vec2 at) {
            SceneObject& o = ui.Element(name, at, {60.f, 60.f});
            if (c.text) {
                o.AddComponent<TextLabel>().SetText("7");
            } else {
                o.AddComponent<Image>().sprite = "UI/BloodSplash";
            }
        };
        // Creation order makes the drawing order A, Panel, B. Fewer than three programs in the
        // result mean that runs have joined, and Basic before Text means that the panel moved
        // ahead of A. Comparing the whole vector checks number and order together.
        costly("A", {0.f, 0.f});
        ui.Element("Panel", c.panelAt, c.panelSize).AddComponent<Image>();
        costly("B", {600.f, 400.f});
        ui.Build();
        std::vector<UiProgram> programs;
        for (const UiDrawCommand& command : ui.list.commands()) programs.push_back(command.program);
        EXPECT_EQ(programs, c.programs);
    }
}

TEST(UiDrawList, OutlinesALabelWithEightStampsOfEveryGlyphUnderTheLetters) {
    Ui ui;
    if (!ui.engine.Service<RenderSystem>().text().ready()) GTEST_SKIP() << "no font to draw labels";
    TextLabel& label = ui.Element("Name", {100.f, 100.f}, {300.f, 40.f}).AddComponent<TextLabel>();
    label.SetText("Grim");
    label.color = {1.f, 0.3f, 0.3f, 0.5f};
    ui.Build();
    const int plain = ui.list.glyphCount();
    ASSERT_EQ(plain, 4);
    std::vector<glm::vec2> letters;
    // The label is the only thing drawn, so each sixth vertex starts a letter. Positions are
    // copied by value, because the next Build refills the list they come from.
    for (std::size_t v = 0; v < ui.list.vertices().size(); v += 6) letters.push_back(ui.list.vertices()[v].position);

    label.outlineWidth = 2.f;
    label.outlineColor = {0.f, 0.f, 0.f, 0.8f};
    ui.Build();
    ASSERT_EQ(ui.list.glyphCount(), plain * 9) << "eight stamps round each letter and the letter";
    const auto& v = ui.list.vertices();
    // Four letters with eight stamps each make 32 rim quads, at 0 to 31, and the letters follow at
    // 32 to 35. If each letter came straight after its own rim, the next letter's rim could cover
    // part of it.
    const std::size_t rims = static_cast<std::size_t>(plain) * 8;
    for (std::size_t q = 0; q < rims; ++q) {
        EXPECT_EQ(glm::vec3(v[q * 6].color), glm::vec3(0.f)) << "rim " << q;
        EXPECT_FLOAT_EQ(v[q * 6].color.a, 0.8f * 0.5f) << "the rim fades with its text";
    }
    for (std::size_t q = 0; q < static_cast<std::size_t>(plain); ++q) {
        EXPECT_EQ(v[(rims + q) * 6].color, label.color) << "the letters come last, over every rim";
        EXPECT_EQ(v[(rims + q) * 6].position, letters[q]) << "and where they were";
    }
    // The stamps sit the outline's width round their letter.
    const glm::vec2 offset = v[0].position - letters[0];
    // Quad 0 is a stamp of the first letter, so its first vertex differs from that letter's only
    // by the stamp's shift. Its length must equal outlineWidth, whatever the direction.
    EXPECT_NEAR(glm::length(offset), 2.f, 1e-4f);

    // The width stays at 2, so the alpha alone has to switch the outline off and bring 36 glyphs
    // back to 4.
    label.outlineColor.a = 0.f;
    ui.Build();
    EXPECT_EQ(ui.list.glyphCount(), plain) << "an invisible rim is not drawn";
}

TEST(UiDrawList, PicksTheCheapestProgramThatDrawsAQuad) {
    struct Case {
        UiShape shape;
        int fill;
        float amount;
        UiProgram program;
        const char* why;
    };
    const Case cases[] = {
        {UiShape::RoundedRect, 0, 1.f, UiProgram::Basic, "a panel"},
        {UiShape::Ring, 1, 0.4f, UiProgram::Basic, "a bar filled across is cheap"},
        {UiShape::Circle, 3, 1.f, UiProgram::Basic, "a full clock fill draws as no fill"},
        {UiShape::Circle, 3, 0.5f, UiProgram::Fancy, "a part clock fill needs the angle"},
        {UiShape::Blob, 0, 1.f, UiProgram::Fancy, "a splash's rim is trigonometry"},
        {UiShape::Vignette, 0, 1.f, UiProgram::Fancy, "rare: panels need not pay for it"},
        {UiShape::Glyph, 0, 1.f, UiProgram::Text, "glyphs read the atlas, which panels need not"},
        {UiShape::Texture, 0, 1.f, UiProgram::Picture, "a render image"},
    };
    for (const Case& c : cases) {
        // Packs the values as a vertex carries them: shape in x, fill method in z and fill amount
        // in w. The amount matters as much as the method: a circle with fill 3 needs Fancy at 0.5
        // but only Basic at 1.
        const glm::vec4 params(static_cast<float>(c.shape), 0.f, static_cast<float>(c.fill), c.amount);
        EXPECT_EQ(UiDrawList::ProgramFor(params), c.program) << c.why;
    }
}

TEST(UiDrawList, DrawsTheJoystickOnlyWhileDragging) {
    Ui ui;
    SceneObject& zone = ui.Element("Zone", {0.f, 0.f}, {640.f, 720.f});
    zone.AddComponent<Joystick>();
    ui.Build();
    EXPECT_EQ(ui.list.quadCount(), 0);
    // Press and move get a step each, so the press point becomes the origin before the pointer
    // goes 60 pixels to the right.
    ui.engine.input().QueuePointer({200.f, 400.f}, true);
    ui.engine.Step(1.f / 60.f);
    ui.engine.input().QueuePointerMove({260.f, 400.f});
    ui.engine.Step(1.f / 60.f);
    ui.Build();
    ASSERT_EQ(ui.list.quadCount(), 2) << "the ring at the origin and the knob";
    // The second quad starts at vertex 6. Position minus local gives a quad's centre, which puts
    // the ring at the press, 200, and the knob under the pointer, 260.
    const UiVertex* ring = &ui.list.vertices()[0];
    const UiVertex* knob = &ui.list.vertices()[6];
    EXPECT_EQ(static_cast<int>(ring->params.x), static_cast<int>(UiShape::Ring));
    EXPECT_NEAR(ring->position.x - ring->local.x, 200.f, 1e-3f);
    EXPECT_NEAR(knob->position.x - knob->local.x, 260.f, 1e-3f);
}

TEST(UiDrawList, PassesFillSettingsToTheShape) {
    Ui ui;
    Image& bar = ui.AddImage("Bar", glm::vec4(1.f));
    bar.fillMethod = Image::FillMethod::Radial360;
    bar.SetFillAmount(0.25f);
    ui.Build();
    const glm::vec4 p = ui.list.vertices().front().params;
    EXPECT_EQ(static_cast<int>(p.z), static_cast<int>(Image::FillMethod::Radial360));
    EXPECT_FLOAT_EQ(p.w, 0.25f);
}

// A vertex's local is its offset from the centre of the whole shape, so this works from any corner
// and also for a cut quad: in the scroll test the visible part runs from 350 to 400, yet the
// centre is 400.
glm::vec2 CentreOf(const UiVertex& v) { return v.position - v.local; }

TEST(UiDrawList, OpensTheDropDownListBelowItsBoxOverTheRestOfItsCanvas) {
    Ui ui;
    SceneObject& box = ui.Element("Quality", {100.f, 100.f}, {200.f, 50.f});
    box.AddComponent<Image>().color = glm::vec4(0.2f, 0.3f, 0.4f, 1.f);
    DropDown& drop = box.AddComponent<DropDown>();
    drop.options = {"Low", "Medium", "High"};
    // Taller than a fingertip (44 points), below which rows grow to take a thumb.
    drop.itemHeight = 48.f;
    // Selects "Medium", the middle row, so that the rows on either side of it can be compared as
    // plain ones.
    drop.SetValueWithoutNotify(1);
    // Drawn after the drop-down in hierarchy order, and overlapping where its list opens.
    ui.AddImage("Later", {1.f, 0.f, 0.f, 1.f});
    ui.Build();
    const int closed = ui.list.quadCount();
    ASSERT_EQ(ui.Shapes().size(), 2u) << "the box, in place of its image, and the later image";
    EXPECT_EQ(ui.Shapes()[0]->color, glm::vec4(0.2f, 0.3f, 0.4f, 1.f)) << "the box takes its image's colour";

    // The later image reaches down to 180 while the list opens at 150, so the two overlap. The
    // rows must come after that image in the vertices to show on top of it.
    drop.Show();
    ui.Build();
    ASSERT_EQ(ui.list.quadCount(), closed + 3) << "one row per option";
    const std::vector<const UiVertex*> shapes = ui.Shapes();
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes[1]->color, glm::vec4(1.f, 0.f, 0.f, 1.f)) << "the other graphics come first";
    for (int i = 0; i < 3; ++i) {
        const UiVertex& row = *shapes[2 + static_cast<std::size_t>(i)];
        // The box ends at 100 + 50 = 150, so the rows of 48 have their centres at 174, 222 and
        // 270.
        EXPECT_NEAR(CentreOf(row).y, 150.f + 48.f * static_cast<float>(i) + 24.f, 1e-3f) << "row " << i;
        EXPECT_NEAR(row.halfSize.x, 100.f, 1e-3f) << "as wide as the box";
        EXPECT_NEAR(row.halfSize.y, 24.f, 1e-3f) << "itemHeight tall";
    }
    EXPECT_NE(shapes[3]->color, shapes[2]->color) << "the selected row stands out";
    EXPECT_EQ(shapes[2]->color, shapes[4]->color);
}

TEST(UiDrawList, DrawsABlinkingCaretOnlyInAFocusedTextInput) {
    Ui ui;
    SceneObject& o = ui.Element("Name", {100.f, 100.f}, {300.f, 50.f});
    TextLabel& label = o.AddComponent<TextLabel>();
    label.color = glm::vec4(0.9f, 0.8f, 0.1f, 1.f);
    label.alignment = TextAlignment::Left;
    TextInput& input = o.AddComponent<TextInput>();
    input.textComponent = &label;
    input.SetTextWithoutNotify("Abc");
    ui.Build();
    // The label holds "Abc" and the count must still be 0, because quadCount leaves glyphs out;
    // glyphCount is the one for letters.
    EXPECT_EQ(ui.list.quadCount(), 0) << "no caret while not editing";

    input.Focus();
    // No step lies between the focus and this build, so the blink has to begin with its visible
    // half.
    ui.Build();
    ASSERT_EQ(ui.list.quadCount(), 1);
    const UiVertex& caret = *ui.Shapes().front();
    EXPECT_EQ(caret.color, label.color);
    EXPECT_LT(caret.halfSize.x, caret.halfSize.y) << "a thin upright bar";
    if (ui.engine.Service<RenderSystem>().text().ready()) {
        float textRight = 0.f;
        // Looks at every vertex instead of each sixth, since the right edge of a glyph need not be
        // at its first corner.
        for (const UiVertex* v = ui.list.vertices().data(); v != ui.list.vertices().data() + ui.list.vertices().size();
             ++v) {
            if (static_cast<int>(v->params.x) == static_cast<int>(UiShape::Glyph)) {
                textRight = std::max(textRight, v->position.x);
            }
        }
        EXPECT_NEAR(CentreOf(caret).x, textRight, 4.f) << "right after the text";
    }

    // Half a second off, half on, on the real clock.
    for (int i = 0; i < 36; ++i) ui.engine.Step(1.f / 60.f);
    ui.Build();
    EXPECT_EQ(ui.list.quadCount(), 0) << "0.6 s: in the off half";
    for (int i = 0; i < 30; ++i) ui.engine.Step(1.f / 60.f);
    ui.Build();
    EXPECT_EQ(ui.list.quadCount(), 1) << "1.1 s: on again";
}

TEST(UiDrawList, ClipsAScrollListsContentToItsViewport) {
    Ui ui;
    SceneObject& viewport = ui.Element("Viewport", {100.f, 100.f}, {300.f, 100.f});
    ScrollList& scroll = viewport.AddComponent<ScrollList>();
    SceneObject& content = ui.Element("Content", {0.f, 0.f}, {900.f, 100.f}, &viewport.transform());
    // The viewport shows x from 100 to 400 on screen. The content is 900 wide in a viewport of
    // 300, which leaves 600 to slide.
    scroll.content = content.GetComponent<RectTransform>();
    struct Item {
        float x;
        const char* why;
    };
    // x counts from the content's left edge, so on screen the cells span 120 to 220, 350 to 450
    // and 700 to 800.
    const Item items[] = {
        {20.f, "inside: kept whole"},
        {250.f, "across the right edge (at 300): cut"},
        {600.f, "past the edge: dropped"},
    };
    for (const Item& item : items) {
        SceneObject& cell = ui.Element(item.why, {item.x, 10.f}, {100.f, 80.f}, &content.transform());
        cell.AddComponent<Image>();
    }
    // Spans 600 to 700, wholly outside the viewport, so it would vanish if the clipping reached
    // beyond the list's own children.
    ui.Element("Beside", {600.f, 100.f}, {100.f, 80.f}).AddComponent<Image>();  // not in the list
    ui.Build();
    const std::vector<const UiVertex*> shapes = ui.Shapes();
    ASSERT_EQ(shapes.size(), 3u) << "the cell past the edge is dropped, the image beside the list is not";

    // Each pointer from Shapes leads to the first of six neighbouring vertices, which k walks
    // through. The limits start reversed, so the first vertex replaces both.
    auto bounds = [&](std::size_t quad) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int k = 0; k < 6; ++k) {
            lo = glm::min(lo, shapes[quad][k].position);
            hi = glm::max(hi, shapes[quad][k].position);
        }
        return std::pair{lo, hi};
    };
    EXPECT_EQ(bounds(0).first, glm::vec2(120.f, 110.f)) << items[0].why;
    EXPECT_EQ(bounds(0).second, glm::vec2(220.f, 190.f)) << items[0].why;
    EXPECT_EQ(bounds(1).first, glm::vec2(350.f, 110.f)) << items[1].why;
    EXPECT_EQ(bounds(1).second, glm::vec2(400.f, 190.f)) << items[1].why;
    // Cutting moves only the corners. Centre and half size still describe the full cell, 100 wide,
    // so the shape is cropped at the edge and not squeezed into the 50 that remain.
    EXPECT_NEAR(CentreOf(*shapes[1]).x, 400.f, 1e-3f) << "the cut quad keeps the whole cell's shape";
    EXPECT_NEAR(shapes[1]->halfSize.x, 50.f, 1e-3f);
    EXPECT_EQ(bounds(2).second, glm::vec2(700.f, 180.f)) << "outside any list nothing is cut";

    // Sliding the content to its end brings the last cell in and pushes the first out.
    scroll.SetNormalizedPosition(1.f);
    ui.Build();
    const std::vector<const UiVertex*> slid = ui.Shapes();
    ASSERT_EQ(slid.size(), 2u);
    // Fully slid, the content stands 600 further left: the last cell runs from 100 to 200 with its
    // centre at 150, and the other two end left of the viewport. The second shape is the image
    // beside the list.
    EXPECT_NEAR(CentreOf(*slid[0]).x, 100.f + 600.f + 50.f - 600.f, 1e-3f);
}

}  // namespace
}  // namespace horde
