#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A 1280 x 720 canvas (canvas units are pixels) with a 400 x 48 slider whose left end is at
/// x = 100, a fill and a knob, and a record of what it told.
class SliderWorld : public test::TestWorld {
public:
    SliderWorld() {
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        group = &canvas.AddComponent<FadingGroup>();
        SceneObject& obj = engine.CreateObject("Slider", &canvas.transform());
        obj.AddComponent<RectTransform>().Place({0.f, 0.f}, {0.f, 0.f}, {100.f, 100.f}, {400.f, 48.f});
        obj.AddComponent<Image>();
        slider = &obj.AddComponent<Slider>();
        SceneObject& fill = engine.CreateObject("Fill", &obj.transform());
        fill.AddComponent<RectTransform>().Stretch();
        slider->fillImage = &fill.AddComponent<Image>();
        SceneObject& knob = engine.CreateObject("Knob", &obj.transform());
        RectTransform& knobRect = knob.AddComponent<RectTransform>();
        knobRect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {30.f, 30.f});
        slider->handleRect = &knobRect;
        changes = slider->onValueChanged().Connect([this](float v) { values.push_back(v); });
        releaseConnection = slider->onRelease().Connect([this](float v) { releases.push_back(v); });
        Step();
    }
    void Down(glm::vec2 at) {
        engine.input().QueuePointer(at, true);
        Step();
    }
    void MoveTo(glm::vec2 at) {
        engine.input().QueuePointerMove(at);
        Step();
    }
    void Up(glm::vec2 at) {
        engine.input().QueuePointer(at, false);
        Step();
    }

    FadingGroup* group = nullptr;
    Slider* slider = nullptr;
    std::vector<float> values;
    std::vector<float> releases;
    Connection changes;
    Connection releaseConnection;
};

// Quick hands let go of one slider and press the next within one frame: the drag must end where
// it was, not follow the new press (both sliders ended at the second one's value).
TEST(Slider, AReleaseAndANewPressInOneFrameEndTheDragWhereItWas) {
    SliderWorld w;
    w.Down({200.f, 120.f});
    ASSERT_FLOAT_EQ(w.slider->value(), 0.25f);
    w.engine.input().QueuePointer({200.f, 120.f}, false);
    w.engine.input().QueuePointer({420.f, 400.f}, true);  // elsewhere on the screen
    w.Step();
    EXPECT_FALSE(w.slider->dragging());
    EXPECT_FLOAT_EQ(w.slider->value(), 0.25f) << "the new press is not this slider's";
    EXPECT_EQ(w.releases, (std::vector<float>{0.25f})) << "the release was told once";
}

TEST(Slider, APressSetsTheValueWhereItLandsAndTheReleaseTellsItOnce) {
    const struct {
        float x;
        float value;
        const char* why;
    } cases[] = {
        {100.f, 0.f, "the left end"},
        {200.f, 0.25f, "a quarter of the way"},
        {500.f, 1.f, "the right end"},
    };
    for (const auto& c : cases) {
        SliderWorld w;
        w.slider->SetValueWithoutNotify(0.5f);
        w.Down({c.x, 120.f});
        EXPECT_FLOAT_EQ(w.slider->value(), c.value) << c.why;
        EXPECT_FLOAT_EQ(w.slider->fillImage->fillAmount(), c.value) << c.why;
        EXPECT_FLOAT_EQ(w.slider->handleRect->anchorMin.x, c.value) << c.why << ": the knob sits at the value";
        EXPECT_TRUE(w.slider->dragging());
        EXPECT_TRUE(w.releases.empty()) << "not let go yet";
        w.Up({c.x, 120.f});
        EXPECT_FALSE(w.slider->dragging());
        EXPECT_EQ(w.releases, std::vector<float>{c.value}) << c.why;
    }
}

TEST(Slider, ADragFromItFollowsThePointerEvenOffItClampedToItsEnds) {
    SliderWorld w;
    w.Down({300.f, 120.f});
    w.MoveTo({400.f, 400.f});  // far below the slider: still its drag
    EXPECT_FLOAT_EQ(w.slider->value(), 0.75f);
    w.MoveTo({900.f, 120.f});
    EXPECT_FLOAT_EQ(w.slider->value(), 1.f) << "past the right end";
    w.MoveTo({0.f, 120.f});
    EXPECT_FLOAT_EQ(w.slider->value(), 0.f) << "past the left end";
    w.Up({0.f, 120.f});
    EXPECT_EQ(w.values, (std::vector<float>{0.5f, 0.75f, 1.f, 0.f}));
    EXPECT_EQ(w.releases.size(), 1u);
}

TEST(Slider, IgnoresPressesElsewhereAndWhileItsGroupSaysNo) {
    SliderWorld w;
    w.slider->SetValueWithoutNotify(0.3f);
    w.Down({700.f, 120.f});    // beside it
    w.MoveTo({200.f, 120.f});  // a drag that did not start on it
    w.Up({200.f, 120.f});
    EXPECT_FLOAT_EQ(w.slider->value(), 0.3f);

    w.group->interactable = false;  // e.g. a window still fading in
    w.Down({200.f, 120.f});
    w.Up({200.f, 120.f});
    EXPECT_FLOAT_EQ(w.slider->value(), 0.3f);
    EXPECT_TRUE(w.values.empty());
    EXPECT_TRUE(w.releases.empty());
}

TEST(Slider, GoingAwayMidDragEndsTheDragWithARelease) {
    SliderWorld w;
    w.Down({200.f, 120.f});
    w.slider->sceneObject().SetActive(false);
    EXPECT_EQ(w.releases, std::vector<float>{0.25f}) << "the value is not left unsaved";
    w.slider->sceneObject().SetActive(true);
    w.MoveTo({400.f, 120.f});
    EXPECT_FLOAT_EQ(w.slider->value(), 0.25f) << "the old drag is over";
}

}  // namespace
}  // namespace horde
