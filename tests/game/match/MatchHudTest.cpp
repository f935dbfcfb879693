#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/match/GamePrepareController.h"
#include "game/match/HPBarController.h"
#include "game/match/HPSplashCoverController.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

using test::TestWorld;

TEST(HPBarController, BlinksRedAtOrBelowTheThresholdAndStopsAbove) {
    TestWorld world;
    SceneObject& obj = world.engine.CreateObject("Bar");
    auto& bar = obj.AddComponent<HPBarController>();
    Image& front = world.engine.CreateObject("Front", &obj.transform()).AddComponent<Image>();
    bar._imgHPFront = &front;

    bar.Set(0.41f);
    EXPECT_FALSE(bar.isBlinking());
    EXPECT_EQ(front.color, glm::vec4(1.f));
    bar.Set(0.4f);
    EXPECT_TRUE(bar.isBlinking());
    EXPECT_EQ(front.color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    world.StepSeconds(0.35);
    const glm::vec4 midBlink = front.color;
    EXPECT_LT(midBlink.r, 1.f);
    bar.Set(0.3f);  // already blinking: only the fill changes
    EXPECT_FLOAT_EQ(front.fillAmount(), 0.3f);
    EXPECT_EQ(front.color, midBlink);
    bar.Set(0.5f);
    EXPECT_FALSE(bar.isBlinking());
    EXPECT_EQ(front.color, glm::vec4(1.f));
    world.StepSeconds(0.5);
    EXPECT_EQ(front.color, glm::vec4(1.f)) << "the blink tween is gone";
}

TEST(HPSplashCoverController, ThickensWithFallingHealthAndClearsAtOne) {
    TestWorld world;
    SceneObject& obj = world.engine.CreateObject("Cover");
    auto& cover = obj.AddComponent<HPSplashCoverController>();
    cover._cvgCover = &obj.AddComponent<FadingGroup>();
    cover._imgCover = &world.engine.CreateObject("Tint", &obj.transform()).AddComponent<Image>();
    std::vector<SceneObject*> bloods;
    for (int i = 0; i < 4; ++i) {
        SceneObject& b = world.engine.CreateObject("Blood", &obj.transform());
        cover._imgBloods.emplace_back(&b.AddComponent<Image>());
        bloods.push_back(&b);
    }
    auto shown = [&] {
        int n = 0;
        for (auto* b : bloods) n += b->activeSelf() ? 1 : 0;
        return n;
    };
    struct Case {
        float ratio;
        float alpha;
        int splashes;
    } cases[] = {
        {0.4f, 0.3f, 2},   // at the threshold: the tint starts at 0.3 and two splashes show
        {0.2f, 0.8f, 4},   // half way down: t = 0.5, k = 3
        {0.05f, 1.175f, 4}, // near death: alpha past 1 shows the tint fully opaque
    };
    for (const auto& c : cases) {
        cover.Set(c.ratio);
        EXPECT_NEAR(cover._imgCover->color.a, c.alpha, 1e-5f) << c.ratio;
        EXPECT_EQ(shown(), c.splashes) << c.ratio;
        EXPECT_TRUE(cover.isBlinking());
    }
    cover.Set(1.f);
    EXPECT_FLOAT_EQ(cover._imgCover->color.a, 0.f);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(cover.isBlinking());
    EXPECT_FLOAT_EQ(cover._cvgCover->alpha(), 0.f);
}

class PrepareWorld : public TestWorld {
public:
    PrepareWorld() {
        SceneObject& obj = engine.CreateObject("Prepare");
        prepare = &obj.AddComponent<GamePrepareController>();
        SceneObject& counter = engine.CreateObject("Counter", &obj.transform());
        prepare->_lblPrepareCount = &counter.AddComponent<TextLabel>();
        prepare->_objPrepareCounter = &counter;
        prepare->_objControllerGuide = &engine.CreateObject("Guide", &obj.transform());
        prepare->_objBtnEndPrepare = &engine.CreateObject("Skip", &obj.transform());
        controls = &engine.CreateObject("Controls");
        prepare->_objControlCanvas = controls;
    }
    GamePrepareController* prepare = nullptr;
    SceneObject* controls = nullptr;
};

TEST(GamePrepareController, CountsThreeTwoOneOnScaledTimeThenCallsBackOnce) {
    PrepareWorld world;
    int calls = 0;
    world.prepare->Show([&] { ++calls; });
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "3");
    EXPECT_FALSE(world.controls->activeSelf());
    world.StepSeconds(1.0);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "2");
    world.engine.time().timeScale = 0.f;
    world.StepSeconds(5.0);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "2") << "paused with the game";
    world.engine.time().timeScale = 1.f;
    world.StepSeconds(1.0);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "1");
    EXPECT_EQ(calls, 0);
    world.StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(world.controls->activeSelf());
    EXPECT_FALSE(world.prepare->_objPrepareCounter->activeSelf());
}

TEST(GamePrepareController, SkippingDuringTwoStartsAtOnceAndTheRestNeverRuns) {
    PrepareWorld world;
    int calls = 0;
    world.prepare->Show([&] { ++calls; });
    world.StepSeconds(1.2);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "2");
    world.prepare->OnBtnEndPrepareClick();
    EXPECT_EQ(calls, 1) << "in the same frame";
    EXPECT_FALSE(world.prepare->_objBtnEndPrepare->activeSelf());
    world.StepSeconds(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "2");
}

}  // namespace
}  // namespace horde
