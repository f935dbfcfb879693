/*
 * Plays the lobby through queued pointer, key and text input, then checks the widgets' state, the
 * saved data and the glyphs the UI would draw. The tests build a fresh world, open a window by
 * pressing its lobby button where needed, and step the engine after queued input so that the next
 * check sees its effect. The last test goes down to vertices: it draws the UI with and without a
 * field's text and takes the difference as that field's glyphs, which must lie inside the field's
 * box.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextFieldLayout.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/data/DataManager.h"
#include "game/lobby/ProfileWindow.h"
#include "game/lobby/SettingWindow.h"
#include "game/lobby/TitleSceneController.h"
#include "game/ui/QuitGameWindow.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

/// The lobby of the real game at 1280 x 720, pressed the way a player presses it.
class LobbyWorld : public test::ShellWorld {
public:
    LobbyWorld() {
        engine.Service<UISystem>();
        engine.Service<RenderSystem>();  // measures text, as in a window
        StepSeconds(0.5);
    }
    glm::vec2 Centre(const SceneObject& o) { return o.GetComponent<RectTransform>()->screenRect().center(); }
    // Down and up go in separate steps, so the UI gets one frame with the pointer held and one
    // with it released. The pointer counts as a mouse unless touch is true.
    void Press(glm::vec2 at, bool touch = false) {
        engine.input().QueuePointer(at, true, touch);
        Step();
        engine.input().QueuePointer(at, false, touch);
        Step();
    }
    // Doesn't wait for a window to fade; a test that expects one to close steps on by itself.
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
    }
    /// Presses the lobby's button of that name and waits for the window to fade in.
    void Open(const std::string& button) {
        // The button must exist in the scene, as the result is dereferenced at once.
        Press(Centre(*engine.FindObject(button)));
        StepSeconds(0.6);
    }
};

TEST(LobbyWidgets, TheSettingsThemeOpensOnAPressAndThePickedThemeIsSaved) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "a finger" : "a mouse");
        LobbyWorld world;
        world.Open("BtnSetting");
        DropDown& drop = *TitleSceneController::instance()->_settingWindow->_ddGameTheme;
        // Screen y grows downwards, so box.max.y is the lower edge the rows hang from. Rows 0 and
        // 1 fill the first two row heights, and 2.5 heights down is the middle of row 2, the value
        // expected after the press.
        const RectTransform::Rect box = drop.sceneObject().GetComponent<RectTransform>()->screenRect();
        world.Press(box.center(), touch);
        ASSERT_TRUE(drop.expanded()) << "the list opens";
        EXPECT_EQ(drop.value(), 1) << "on Morning";
        // The third row, Sunset, hangs below the box.
        world.Press({box.center().x, box.max.y + drop.itemHeight * 2.5f}, touch);
        EXPECT_FALSE(drop.expanded());
        EXPECT_EQ(drop.value(), 2);
        // Reads the stored record back instead of the live data, while the settings window is
        // still open, so a save made only on closing would fail here.
        auto stored = DataManager::GetData<DataManager::Common>("Common");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->gameTheme, 2) << "saved at once";
    }
}

TEST(LobbyWidgets, BackWithTheThemeListOpenClosesTheListThenTheWindow) {
    LobbyWorld world;
    world.Open("BtnSetting");
    TitleSceneController& title = *TitleSceneController::instance();
    SettingWindow& window = *title._settingWindow;
    DropDown& drop = *window._ddGameTheme;
    world.Press(world.Centre(drop.sceneObject()));
    ASSERT_TRUE(drop.expanded());

    world.PressBack();
    EXPECT_FALSE(drop.expanded()) << "the open list is the topmost layer";
    // Gives a close started by the same key press time to show before the window is checked.
    world.StepSeconds(0.5);
    EXPECT_TRUE(window.isShowing()) << "the window stays";
    EXPECT_FALSE(title._quitGameWindow->isOpen());
    EXPECT_EQ(drop.value(), 1) << "nothing picked";

    world.PressBack();
    world.StepSeconds(0.5);
    EXPECT_FALSE(window.isOpen()) << "then Back closes the window";
    EXPECT_FALSE(title._quitGameWindow->isOpen()) << "and only the window";
}

TEST(LobbyWidgets, TheProfileNameFieldSelectsAllOnATapAndTypingReplacesIt) {
    LobbyWorld world;
    // Must not be empty: both ends of the selection would then be 0, and the check for a full
    // selection would prove nothing.
    DataManager::commonData().username = "Player Name";
    world.Open("BtnProfile");
    TextInput& field = *TitleSceneController::instance()->_profileWindow->_ipfUsername;
    world.Press(world.Centre(field.sceneObject()), true);
    ASSERT_TRUE(field.focused());
    EXPECT_EQ(field.selectionStart(), 0u);
    EXPECT_EQ(field.selectionEnd(), field.text().size()) << "a phone's field takes focus with all of it selected";
    // Has a letter outside ASCII, so the check of the stored name covers the text's encoding as
    // well as the replacement.
    world.engine.input().QueueText("Zo\u00eb");
    world.Step();
    world.engine.input().QueueKey("return", true);
    world.Step();
    world.engine.input().QueueKey("return", false);
    world.Step();
    EXPECT_EQ(DataManager::commonData().username, "Zo\u00eb") << "the edit's end stores the new name";
}

/// Screen rectangles of the glyphs the UI draws now, as (min x, min y, max x, max y).
std::vector<glm::vec4> Glyphs(Engine& engine) {
    UiDrawList list;
    list.Build(engine, engine.Service<RenderSystem>().text());
    std::vector<glm::vec4> glyphs;
    const auto& v = list.vertices();
    // Shapes are read as groups of six vertices, and the first vertex's params.x gives the kind
    // for the whole group. The bound i + 5 keeps an incomplete last group from being read.
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
        if (static_cast<int>(v[i].params.x) != static_cast<int>(UiShape::Glyph)) continue;
        // Starts as a box of no size at the first vertex and grows over all six: vertices spanning
        // (10, 20) to (18, 32) end as (10, 20, 18, 32).
        glm::vec4 r(v[i].position, v[i].position);
        for (std::size_t k = i; k < i + 6; ++k) {
            r = {glm::min(glm::vec2(r), v[k].position), glm::max(glm::vec2(r.z, r.w), v[k].position)};
        }
        glyphs.push_back(r);
    }
    // FieldGlyphs passes these lists to std::set_difference, which needs both sorted by the same
    // order it compares with.
    std::sort(glyphs.begin(), glyphs.end(), [](const glm::vec4& a, const glm::vec4& b) {
        return std::tie(a.x, a.y, a.z, a.w) < std::tie(b.x, b.y, b.z, b.w);
    });
    return glyphs;
}

/// The glyphs that the field's own text adds to the frame.
std::vector<glm::vec4> FieldGlyphs(Engine& engine, TextInput& field) {
    // Draws the UI twice with no step in between, so the emptied label is the only change made,
    // and keeps the rectangles found in the first drawing alone. The text is put back before
    // returning, so the caller's field is as it was.
    TextLabel& label = *field.textComponent;
    const std::vector<glm::vec4> with = Glyphs(engine);
    const std::string text = label.text();
    label.SetText({});
    const std::vector<glm::vec4> without = Glyphs(engine);
    label.SetText(text);
    std::vector<glm::vec4> own;
    std::set_difference(with.begin(), with.end(), without.begin(), without.end(), std::back_inserter(own),
                        [](const glm::vec4& a, const glm::vec4& b) {
                            return std::tie(a.x, a.y, a.z, a.w) < std::tie(b.x, b.y, b.z, b.w);
                        });
    return own;
}

TEST(LobbyWidgets, ANameOfTwentyFourWideLettersStaysInsideBothNameFields) {
    enum class Where { Lobby, Profile };
    for (Where where : {Where::Lobby, Where::Profile}) {
        SCOPED_TRACE(where == Where::Lobby ? "the lobby's name field" : "the profile window's");
        LobbyWorld world;
        if (!world.engine.Service<RenderSystem>().text().ready()) GTEST_SKIP() << "no fonts to lay the name out with";
        TitleSceneController& title = *TitleSceneController::instance();
        if (where == Where::Profile) world.Open("BtnProfile");
        TextInput& field = where == Where::Lobby ? *title._ipfUsername : *title._profileWindow->_ipfUsername;
        // The box the text shows in: the label's, inside the field's panel.
        const RectTransform& area = *field.textComponent->sceneObject().GetComponent<RectTransform>();
        const RectTransform::Rect box = area.screenRect();
        // Screen pixels per layout unit, from the same box measured in both: 300 pixels for 200
        // units gives 1.5. The layout is built at this scale so that its positions can be compared
        // with the box.
        const float scale = box.size().x / area.rect().size().x;
        // Builds the layout anew on every call, because typing and the end of the edit both change
        // where the text stands.
        auto x = [&world, &field, scale](std::size_t offset) {
            TextFieldLayout layout;
            layout.Build(field, scale, world.engine.Service<RenderSystem>().text());
            return layout.PositionOf(offset).x;
        };
        auto inside = [&](const char* when) {
            const std::vector<glm::vec4> glyphs = FieldGlyphs(world.engine, field);
            // Without this an empty list would pass the loop below unchecked.
            EXPECT_GT(glyphs.size(), 10u) << when << ": the name shows";
            for (const glm::vec4& g : glyphs) {
                EXPECT_GE(g.x, box.min.x - 0.01f) << when;
                EXPECT_LE(g.z, box.max.x + 0.01f) << when << ": a letter past the field's edge";
            }
        };

        world.Press(world.Centre(field.sceneObject()), true);
        ASSERT_TRUE(field.focused());
        // Six letters more than the field takes, so the limit is reached and passed in one go.
        world.engine.input().QueueText(std::string(30, 'W'));
        world.Step();
        ASSERT_EQ(field.text(), std::string(24, 'W')) << "the limit";
        EXPECT_GE(x(field.caret()), box.min.x);
        EXPECT_LE(x(field.caret()), box.max.x) << "the caret at the end of the name is in view";
        inside("while typing");

        world.engine.input().QueueKey("return", true);
        world.Step();
        world.engine.input().QueueKey("return", false);
        world.Step();
        ASSERT_FALSE(field.focused());
        EXPECT_EQ(DataManager::commonData().username, std::string(24, 'W'));
        // While typing, the end of the name had to be in view; now its first letter must be back
        // at the left edge, within a pixel.
        EXPECT_NEAR(x(0), box.min.x, 1.f) << "the edit over, the name shows from its start";
        inside("after the edit");
    }
}

}  // namespace
}  // namespace horde
