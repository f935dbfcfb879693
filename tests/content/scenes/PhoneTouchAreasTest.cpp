#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchLayout.h"
#include "engine/ui/UISystem.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

/// The real lobby on a phone held in landscape: 844 x 390 points at three pixels a point, with
/// the insets of a notch on the left, a rounded corner on the right and the home indicator below.
class PhoneLobby : public test::ShellWorld {
public:
    static constexpr float Ratio = 3.f;
    PhoneLobby() {
        ScreenState& s = engine.screen();
        s.width = static_cast<int>(844 * Ratio);
        s.height = static_cast<int>(390 * Ratio);
        s.pixelsPerPoint = Ratio;
        s.safeLeft = s.safeRight = 47.f * Ratio;
        s.safeBottom = 21.f * Ratio;
        engine.Service<UISystem>();
        engine.Service<RenderSystem>();
        StepSeconds(0.5);
    }
    void Press(glm::vec2 at) {
        engine.input().QueuePointer(at, true, true);
        Step();
        engine.input().QueuePointer(at, false, true);
        Step();
    }
    void PressBack() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
        StepSeconds(0.6);
    }
    void Open(const std::string& button) {
        Press(engine.FindObject(button)->GetComponent<RectTransform>()->screenRect().center());
        StepSeconds(0.6);
    }
    /// Checks every touch target on the screen now; returns how many there are.
    std::size_t ExpectThumbSized(const char* where) {
        SCOPED_TRACE(where);
        const ScreenState& s = engine.screen();
        const std::vector<TouchTarget>& targets = engine.Service<UISystem>().TouchTargets();
        const float finger = 44.f * Ratio;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const TouchTarget& t = targets[i];
            const std::string& name = t.widget->sceneObject().name();
            EXPECT_GE(t.area.size().x, finger) << name;
            EXPECT_GE(t.area.size().y, finger) << name;
            EXPECT_GE(t.area.min.x, s.safeLeft) << name << " under the notch";
            EXPECT_LE(t.area.max.x, static_cast<float>(s.width) - s.safeRight) << name << " under the corner";
            EXPECT_GE(t.area.min.y, 0.f) << name;
            EXPECT_LE(t.area.max.y, static_cast<float>(s.height) - s.safeBottom) << name << " on the home indicator";
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                EXPECT_FALSE(TouchLayout::Overlap(t.area, targets[j].area))
                    << name << " and " << targets[j].widget->sceneObject().name();
            }
        }
        return targets.size();
    }
};

TEST(PhoneTouchAreas, TheLobbyAndEachOfItsWindowsTakeAThumbClearOfTheNotch) {
    PhoneLobby phone;
    EXPECT_GE(phone.ExpectThumbSized("the lobby"), 6u) << "PLAY, BOSSES, the summon, PROFILE, SETTINGS, LEADERBOARD";
    for (const char* button : {"BtnProfile", "BtnSetting", "BtnCharacter"}) {
        phone.Open(button);
        EXPECT_GE(phone.ExpectThumbSized(button), 1u) << "the window's own widgets, and only those";
        phone.PressBack();
    }
    phone.PressBack();  // with nothing open Back asks whether to quit
    EXPECT_EQ(phone.ExpectThumbSized("the quit question"), 2u) << "OK and Cancel";
}

TEST(PhoneTouchAreas, PressesBesideTheLobbysSmallButtonsReachThem) {
    PhoneLobby phone;
    // SETTINGS is drawn shorter than a fingertip on this phone; a press just above its drawing,
    // where PROFILE's drawing is not, opens the settings.
    const RectTransform::Rect drawn =
        phone.engine.FindObject("BtnSetting")->GetComponent<RectTransform>()->screenRect();
    ASSERT_LT(drawn.size().y, 44.f * PhoneLobby::Ratio) << "drawn smaller than a fingertip";
    const RectTransform::Rect above =
        phone.engine.FindObject("BtnProfile")->GetComponent<RectTransform>()->screenRect();
    const float gapMiddle = (above.max.y + drawn.min.y) * 0.5f;
    phone.Press({drawn.center().x, gapMiddle + 2.f});
    phone.StepSeconds(0.6);
    EXPECT_EQ(phone.ExpectThumbSized("the settings, opened from beside its button"), 7u)
        << "two sliders, the vibration switch, the theme, the two steering buttons and CLOSE";
}

}  // namespace
}  // namespace horde
