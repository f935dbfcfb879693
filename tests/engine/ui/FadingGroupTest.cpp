/*
 * Checks that fades of a group's alpha follow either real or scaled time, that killing a fade can
 * finish it, and that a fade ends with its group. It also checks that alpha and an image's fill
 * amount stay within 0..1. Fades advance only as the engine is stepped.
 */
#include "engine/ui/FadingGroup.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

TEST(FadingGroup, RealTimeFadesRunWhileTheGameIsPaused) {
    Engine engine;
    SceneObject& window = engine.CreateObject("Window");
    FadingGroup& realTime = window.AddComponent<FadingGroup>();
    FadingGroup& scaled = engine.CreateObject("Hud").AddComponent<FadingGroup>();
    Time::SetTimeScale(0.f);
    // The third argument puts this fade on real time; the one below leaves it out and so stands
    // still at a time scale of 0.
    realTime.DOFade(0.f, 0.5f, true);
    scaled.DOFade(0.f, 0.5f);
    // Thirty frames of 1/60 s make up the full 0.5 s, so the real-time fade must land exactly on
    // its end value.
    for (int i = 0; i < 30; ++i) engine.Step(Frame);
    EXPECT_EQ(realTime.alpha(), 0.f);
    EXPECT_EQ(scaled.alpha(), 1.f);

    // Killing with completion jumps to the end; destroying the group ends its fade quietly.
    EXPECT_EQ(scaled.DOKill(true), 1);
    // The scaled fade had not moved from 1, so reaching 0 here comes from the kill alone.
    EXPECT_EQ(scaled.alpha(), 0.f);
    realTime.DOFade(1.f, 0.5f, true);
    engine.Destroy(&window);
    for (int i = 0; i < 30; ++i) engine.Step(Frame);  // must not write to the freed group
}

TEST(FadingGroup, AlphaAndFillAmountClampToTheUnitRange) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Bar");
    FadingGroup& group = o.AddComponent<FadingGroup>();
    Image& image = o.AddComponent<Image>();
    group.SetAlpha(1.5f);
    EXPECT_EQ(group.alpha(), 1.f);
    group.SetAlpha(-0.5f);
    EXPECT_EQ(group.alpha(), 0.f);
    image.SetFillAmount(2.f);
    EXPECT_EQ(image.fillAmount(), 1.f);
    image.SetFillAmount(-1.f);
    EXPECT_EQ(image.fillAmount(), 0.f);
}

}  // namespace
}  // namespace horde
