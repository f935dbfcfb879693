#include <gtest/gtest.h>

#include "content/scenes/MatchHud.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "game/match/HPBarController.h"
#include "game/match/HPSplashCoverController.h"
#include "game/match/InGameRank.h"
#include "game/util/MinimapperCameraController.h"
#include "support/ShellWorld.h"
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

/// The real game with a match prepared behind the shell's cover, its HUD on screen at 1280 x 720.
class HudWorld : public test::ShellWorld {
public:
    HudWorld() {
        engine.Service<UISystem>();
        shell().SetFakePlayers();
        shell().PlayTheGame();
        StepSeconds(0.5);
        game = GameController::instance();
    }
    SceneObject* Find(const std::string& name) { return engine.FindObject(name); }
    RectTransform::Rect RectOf(const std::string& name) {
        SceneObject* obj = Find(name);
        EXPECT_NE(obj, nullptr) << name;
        return obj ? obj->GetComponent<RectTransform>()->screenRect() : RectTransform::Rect{};
    }
    void Tap(const std::string& name) {
        const RectTransform::Rect r = RectOf(name);
        const glm::vec2 at = 0.5f * (r.min + r.max);
        engine.input().QueuePointer(at, true);
        Step();
        engine.input().QueuePointer(at, false);
        Step();
    }
    GameController* game = nullptr;
};

TEST(MatchHud, WiresEveryPieceTheMatchDrivesAndShowsTheMinimapCamerasPicture) {
    HudWorld world;
    GameController& game = *world.game;
    EXPECT_TRUE(game._mainCharHPBar && game._mainCharHPBar->_imgHPFront);
    EXPECT_TRUE(game._mainCharHPSplash && game._mainCharHPSplash->_cvgCover && game._mainCharHPSplash->_imgCover);
    EXPECT_GE(game._mainCharHPSplash->_imgBloods.size(), 2u);
    ASSERT_TRUE(game._lblInform);
    EXPECT_NE(game._lblInform->sceneObject().GetComponent<FadingGroup>(), nullptr)
        << "announcements fade through this group";
    EXPECT_TRUE(game._lblKillCount && game._lblTimeRemainUntilShrink && game._imgRemainTime && game._cvgShrinking);
    EXPECT_TRUE(game._prepareController && game._movementController);
    ASSERT_EQ(game._ingameRanks.size(), 4u);
    for (const auto& row : game._ingameRanks) {
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->_imgRankIcon && row->_lblRank && row->_lblName && row->_lblScore && row->_objPlayerGroup &&
                    row->_objNormalGroup);
    }

    SceneObject* camera = world.Find(MatchHud::MinimapCameraName);
    ASSERT_NE(camera, nullptr);
    SceneObject* frame = world.Find("Minimap");
    ASSERT_NE(frame, nullptr);
    Transform* view = frame->transform().Find("View");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sceneObject().GetComponent<Image>()->sprite, "rt:" + camera->GetComponent<Camera>()->renderTarget);
}

TEST(MatchHud, ZoomButtonsStepTheMinimapBetweenItsClosestAndWidestLevels) {
    HudWorld world;
    world.StepSeconds(3.5);  // the match running, as a player sees it
    auto* minimap = world.Find(MatchHud::MinimapCameraName)->GetComponent<MinimapperCameraController>();
    ASSERT_EQ(minimap->currentZoomLevel(), 2);
    struct Case {
        const char* button;
        int level;
        const char* why;
    } cases[] = {
        {"BtnZoomIn", 3, "one step closer"},   {"BtnZoomIn", 3, "already at the closest level"}, {"BtnZoomOut", 2, ""},
        {"BtnZoomOut", 1, "the widest level"}, {"BtnZoomOut", 1, "no wider than the widest"},
    };
    for (const Case& c : cases) {
        world.Tap(c.button);
        EXPECT_EQ(minimap->currentZoomLevel(), c.level) << c.button << ": " << c.why;
    }
}

TEST(MatchHud, PiecesFitALandscapePhoneScreenWithoutCoveringEachOther) {
    HudWorld world;
    world.StepSeconds(3.5);
    const glm::vec2 screen(1280.f, 720.f);
    // The pieces a player reads during a match, each with a rectangle of its own.
    const char* pieces[] = {"HealthPanel", "KillPanel", "ShrinkTimer", "ShrinkWarning", "Rank0",      "Rank1",
                            "Rank2",       "Rank3",     "Minimap",     "BtnZoomIn",     "BtnZoomOut", "Inform"};
    std::vector<RectTransform::Rect> rects;
    for (const char* name : pieces) {
        const RectTransform::Rect r = world.RectOf(name);
        EXPECT_TRUE(r.min.x >= 0.f && r.min.y >= 0.f && r.max.x <= screen.x && r.max.y <= screen.y)
            << name << " leaves the screen";
        rects.push_back(r);
    }
    // The shrink warning takes the countdown's place while the zone closes; they never show together.
    auto exclusive = [&](std::size_t i, std::size_t j) {
        return std::string(pieces[i]) == "ShrinkTimer" && std::string(pieces[j]) == "ShrinkWarning";
    };
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (exclusive(i, j)) continue;
            const bool apart = rects[i].max.x <= rects[j].min.x || rects[j].max.x <= rects[i].min.x ||
                               rects[i].max.y <= rects[j].min.y || rects[j].max.y <= rects[i].min.y;
            EXPECT_TRUE(apart) << pieces[i] << " overlaps " << pieces[j];
        }
    for (const char* name : {"BtnZoomIn", "BtnZoomOut", "BtnEndPrepare"}) {
        const RectTransform::Rect r = world.RectOf(name);
        EXPECT_GE(r.max.y - r.min.y, 48.f) << name << " is too small to press";
        EXPECT_GE(r.max.x - r.min.x, 48.f) << name << " is too small to press";
    }
}

}  // namespace
}  // namespace horde
