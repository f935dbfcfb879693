/*
 * Checks the in-match screen pieces in three ways. The health bar, the blood cover and the prepare
 * countdown are built by hand in a small TestWorld and driven directly. The HUD tests run a real
 * match through HudWorld, whose half second of stepping leaves the countdown still going, so a
 * test that needs play to be under way first steps another 3.5 seconds. Layout, contrast and text
 * tests then measure what that match put on screen: rectangles, image colours and glyph quads. The
 * last test checks the team name colours as plain arithmetic, with no world.
 */
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/scenes/MatchHud.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/HPBarController.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerData.h"
#include "game/data/TeamNameColor.h"
#include "game/flow/GlobalManager.h"
#include "game/flow/RankItemController.h"
#include "game/flow/ResultSceneController.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/BiteFeedback.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "game/match/HPSplashCoverController.h"
#include "game/match/InGameRank.h"
#include "game/match/KillFeed.h"
#include "game/match/MinimapHeadingMarker.h"
#include "game/match/SafeZoneWarning.h"
#include "game/util/MinimapperCameraController.h"
#include "support/ShellWorld.h"
#include "support/TestUnits.h"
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
    // The colour is caught part way through a blink, away from its red start. If a second Set
    // below the threshold restarted the tween, the colour would jump back to red and the equality
    // check after it would fail.
    const glm::vec4 midBlink = front.color;
    EXPECT_LT(midBlink.r, 1.f);
    bar.Set(0.3f);  // already blinking: only the fill changes
    EXPECT_FLOAT_EQ(front.fillAmount(), 0.3f);
    EXPECT_EQ(front.color, midBlink);
    bar.Set(0.5f);
    EXPECT_FALSE(bar.isBlinking());
    EXPECT_EQ(front.color, glm::vec4(1.f));
    // Half a second is longer than the step that visibly changed the colour above, so a tween that
    // was still alive would show here.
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
    // Counts splashes by their active flag, because the cover shows more or fewer of them by
    // switching whole objects on and off.
    auto shown = [&] {
        int n = 0;
        for (auto* b : bloods) n += b->activeSelf() ? 1 : 0;
        return n;
    };
    // The expected alphas fit 0.3 + t with t = 1 - ratio / 0.4. A ratio of 0.2 gives t = 0.5 and
    // alpha 0.8; 0.05 gives t = 0.875 and alpha 1.175, which is expected to be stored without
    // clamping.
    struct Case {
        float ratio;
        float alpha;
        int splashes;
    } cases[] = {
        {0.4f, 0.3f, 2},     // at the threshold: the tint starts at 0.3 and two splashes show
        {0.2f, 0.8f, 4},     // half way down: t = 0.5, k = 3
        {0.05f, 1.175f, 4},  // near death: alpha past 1 shows the tint fully opaque
    };
    // One cover takes the ratios in falling order, so each case also checks the change from the
    // state the previous one left.
    for (const auto& c : cases) {
        cover.Set(c.ratio);
        EXPECT_NEAR(cover._imgCover->color.a, c.alpha, 1e-5f) << c.ratio;
        EXPECT_EQ(shown(), c.splashes) << c.ratio;
        EXPECT_TRUE(cover.isBlinking());
    }
    // Full health has to undo everything the low ratios set: the tint, the splashes, the blinking
    // and the alpha of the whole group.
    cover.Set(1.f);
    EXPECT_FLOAT_EQ(cover._imgCover->color.a, 0.f);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(cover.isBlinking());
    EXPECT_FLOAT_EQ(cover._cvgCover->alpha(), 0.f);
}

// The smallest set of objects the prepare controller works with. The controls sit outside the
// prepare object's tree, so a test can watch them being hidden during the count and shown after it
// independently of the controller's own object.
class PrepareWorld : public TestWorld {
public:
    PrepareWorld() {
        SceneObject& obj = engine.CreateObject("Prepare");
        prepare = &obj.AddComponent<GamePrepareController>();
        SceneObject& counter = engine.CreateObject("Counter", &obj.transform());
        prepare->_lblPrepareCount = &counter.AddComponent<TextLabel>();
        // The label lives on the counter object itself, so hiding the counter hides the digit too.
        // The label's text can still be read afterwards, which the skip test relies on.
        prepare->_objPrepareCounter = &counter;
        prepare->_objControllerGuide = &engine.CreateObject("Guide", &obj.transform());
        prepare->_objBtnEndPrepare = &engine.CreateObject("Skip", &obj.transform());
        controls = &engine.CreateObject("Controls");
        prepare->_objControlCanvas = controls;
    }
    GamePrepareController* prepare = nullptr;
    SceneObject* controls = nullptr;
};

// One digit lasts one scaled second, so the callback is due after three: 1.0 s to reach "2",
// another 1.0 s to "1", and a last 1.0 s to the call. The five paused seconds in between must add
// nothing.
TEST(GamePrepareController, CountsThreeTwoOneOnScaledTimeThenCallsBackOnce) {
    PrepareWorld world;
    int calls = 0;
    world.prepare->Show([&] { ++calls; });
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "3");
    EXPECT_FALSE(world.controls->activeSelf());
    world.StepSeconds(1.0);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "2");
    // With a time scale of zero the frames still run but scaled time stands still. Five seconds
    // would finish the whole count if it ran on real time.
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
    // 1.2 seconds lands inside the second digit, clear of the change at 1.0.
    world.StepSeconds(1.2);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "2");
    world.prepare->OnBtnEndPrepareClick();
    EXPECT_EQ(calls, 1) << "in the same frame";
    EXPECT_FALSE(world.prepare->_objBtnEndPrepare->activeSelf());
    // Three more seconds outlast the 1.8 that were left of the count. A count that was not
    // cancelled would therefore have changed the label to "1" and called back a second time.
    world.StepSeconds(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.prepare->_lblPrepareCount->text(), "2");
}

/// The real game with a match prepared behind the shell's cover, its HUD on screen at 1280 x 720.
class HudWorld : public test::ShellWorld {
public:
    // The order matters: the UI system and the fake players are in place before the match starts,
    // and the GameController instance is fetched only after the match has had frames to come up.
    HudWorld() {
        engine.Service<UISystem>();
        shell().SetFakePlayers();
        shell().PlayTheGame();
        StepSeconds(0.5);
        game = GameController::instance();
    }
    SceneObject* Find(const std::string& name) { return engine.FindObject(name); }
    // Uses EXPECT because gtest's ASSERT macros can only leave a function that returns void. A
    // missing name is recorded as a failure and a default rectangle is returned, so the calling
    // test goes on.
    RectTransform::Rect RectOf(const std::string& name) {
        SceneObject* obj = Find(name);
        EXPECT_NE(obj, nullptr) << name;
        return obj ? obj->GetComponent<RectTransform>()->screenRect() : RectTransform::Rect{};
    }
    // Presses and releases at the centre of the named piece, with a frame after each so the UI
    // sees them as two separate states. A button from (1200, 600) to (1260, 660) is tapped at
    // (1230, 630).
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
    EXPECT_TRUE(game.layout()._mainCharHPBar && game.layout()._mainCharHPBar->_imgHPFront);
    EXPECT_TRUE(game.layout()._mainCharHPSplash && game.layout()._mainCharHPSplash->_cvgCover &&
                game.layout()._mainCharHPSplash->_imgCover);
    EXPECT_GE(game.layout()._mainCharHPSplash->_imgBloods.size(), 2u);
    ASSERT_TRUE(game.layout()._lblInform);
    EXPECT_NE(game.layout()._lblInform->sceneObject().GetComponent<FadingGroup>(), nullptr)
        << "announcements fade through this group";
    EXPECT_TRUE(game.layout()._lblKillCount && game.layout()._lblTimeRemainUntilShrink &&
                game.layout()._imgRemainTime && game.layout()._cvgShrinking);
    EXPECT_TRUE(game.layout()._prepareController && game.layout()._movementController);
    // The count is asserted before the loop because an empty list would let the per-row checks
    // pass without looking at anything.
    ASSERT_EQ(game.layout()._ingameRanks.size(), 4u);
    for (const auto& row : game.layout()._ingameRanks) {
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->_imgRankIcon && row->_lblRank && row->_lblName && row->_lblScore && row->_objPlayerGroup &&
                    row->_objNormalGroup);
    }

    SceneObject* camera = world.Find(MatchHud::MinimapCameraName);
    ASSERT_NE(camera, nullptr);
    SceneObject* frame = world.Find("Minimap");
    ASSERT_NE(frame, nullptr);
    // Looked up as a child of the minimap's frame, so a "View" elsewhere in the scene cannot
    // satisfy the test.
    Transform* view = frame->transform().Find("View");
    ASSERT_NE(view, nullptr);
    // An image shows a camera's output when its sprite is "rt:" followed by the camera's render
    // target name, so the two strings must agree exactly.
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
    const char* pieces[] = {"HealthPanel",   "KillPanel", "HordePanel", "KillFeed", "ShrinkTimer",
                            "ShrinkWarning", "Rank0",     "Rank1",      "Rank2",    "Rank3",
                            "Minimap",       "BtnZoomIn", "BtnZoomOut", "Inform",   "OutsideBanner"};
    std::vector<RectTransform::Rect> rects;
    // The rectangles are stored in the same order as the names, since the pair loop below uses one
    // index for both arrays.
    for (const char* name : pieces) {
        const RectTransform::Rect r = world.RectOf(name);
        EXPECT_TRUE(r.min.x >= 0.f && r.min.y >= 0.f && r.max.x <= screen.x && r.max.y <= screen.y)
            << name << " leaves the screen";
        rects.push_back(r);
    }
    // The shrink warning takes the countdown's place while the zone closes; they never show together.
    auto exclusive = [&](std::size_t i, std::size_t j) {
        // Only matches the timer as the first of the pair. That is enough while ShrinkTimer stands
        // before ShrinkWarning in `pieces`, because the loop below always has i < j; swapping the
        // names there means swapping them here.
        return std::string(pieces[i]) == "ShrinkTimer" && std::string(pieces[j]) == "ShrinkWarning";
    };
    // The banner for a boss outside the zone hangs under the timer or the warning, whichever shows.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (exclusive(i, j)) continue;
            // Two rectangles are apart if a gap separates them on at least one axis. Shared edges
            // count as apart: one ending at x = 100 and another starting at x = 100 do not
            // overlap.
            const bool apart = rects[i].max.x <= rects[j].min.x || rects[j].max.x <= rects[i].min.x ||
                               rects[i].max.y <= rects[j].min.y || rects[j].max.y <= rects[i].min.y;
            EXPECT_TRUE(apart) << pieces[i] << " overlaps " << pieces[j];
        }
    }
    for (const char* name : {"BtnZoomIn", "BtnZoomOut", "BtnEndPrepare"}) {
        const RectTransform::Rect r = world.RectOf(name);
        EXPECT_GE(r.max.y - r.min.y, 48.f) << name << " is too small to press";
        EXPECT_GE(r.max.x - r.min.x, 48.f) << name << " is too small to press";
    }
}

/// The colour a translucent stack of panels shows over the brightest world there can be: each
/// colour in `layers`, bottom first, laid over a white street.
Color OverWhite(std::initializer_list<Color> layers) {
    Color c(1.f);
    // Each result becomes the background of the next layer, so the layers must be passed from
    // bottom to top; another order gives another colour.
    for (const Color& layer : layers) c = TeamNameColor::Over(layer, c);
    return c;
}

// Returns a value, so it can only record a missing object or image and carry on. The fallback has
// zero alpha.
Color ImageColor(SceneObject* obj) {
    EXPECT_NE(obj, nullptr);
    const Image* img = obj ? obj->GetComponent<Image>() : nullptr;
    EXPECT_NE(img, nullptr);
    return img ? img->color : Color(0.f);
}

TEST(MatchHud, CountdownDigitsStandOutFromTheirDiscEvenOverALightStreet) {
    HudWorld world;
    SceneObject* counter = world.Find("Counter");
    ASSERT_NE(counter, nullptr);
    Transform* disc = counter->transform().Find("Disc");
    ASSERT_NE(disc, nullptr);
    const Color back = OverWhite({ImageColor(&disc->sceneObject())});
    TextLabel* digit = world.game->layout()._prepareController->_lblPrepareCount.get();
    ASSERT_NE(digit, nullptr);
    EXPECT_GT(digit->outlineWidth, 0.f) << "a dark rim keeps the digit's shape while it fades";
    // Every frame of the count in which a digit is fully shown: 3, 2 and 1 alike.
    std::set<std::string> seen;
    // The frame limit ends the loop even if the counter is never hidden; normally it ends when the
    // countdown finishes.
    for (int frame = 0; frame < 200 && counter->activeInHierarchy(); ++frame) {
        // Contrast is measured only while the digit is practically opaque. During a fade the digit
        // blends into the disc and its outline has to carry the shape instead.
        if (digit->color.a >= 0.999f) {
            seen.insert(digit->text());
            const float contrast = TeamNameColor::ContrastRatio(TeamNameColor::Over(digit->color, back), back);
            EXPECT_GE(contrast, TeamNameColor::MinContrast) << "digit " << digit->text() << " on its disc";
        }
        world.Step();
    }
    // Proves the loop really measured all three digits. Without it, a digit that never became
    // opaque would go unchecked and the test would still pass.
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3"}));
}

TEST(MatchHud, BloodSplashesAndTheTintLeaveTheMiddleOfTheScreenClear) {
    HudWorld world;
    HPSplashCoverController& cover = *world.game->layout()._mainCharHPSplash;
    cover.Set(0.f);  // every splash shown
    EXPECT_EQ(cover._imgCover->sprite, "UI/Vignette") << "the tint thins out to nothing in the middle";
    // The middle third each way: where the boss stands and its fights happen.
    const glm::vec2 lo(1280.f / 3.f, 720.f / 3.f), hi(2.f * 1280.f / 3.f, 2.f * 720.f / 3.f);
    for (const auto& blood : cover._imgBloods) {
        ASSERT_TRUE(blood);
        const RectTransform::Rect r = blood->sceneObject().GetComponent<RectTransform>()->screenRect();
        // A splash is a disc of about two thirds of its rectangle; its corners are empty.
        const glm::vec2 c = r.center();
        // The radius follows the shorter side, so a 200 x 200 splash is treated as a disc of
        // radius 90.
        const float radius = 0.45f * std::min(r.size().x, r.size().y);
        // Clamping the centre into the box gives the box's nearest point to the disc. For a centre
        // at (300, 200) that is about (427, 240), some 133 pixels away, so a radius of 90 stays
        // clear. A centre inside the box clamps to itself, giving distance 0 and a failure.
        const glm::vec2 nearest = glm::clamp(c, lo, hi);
        EXPECT_GT(glm::distance(nearest, c), radius) << blood->sceneObject().name() << " reaches into the middle";
    }
}

TEST(MatchHud, TeamColouredNamesReachTheContrastFloorOnEveryBackgroundTheyAreDrawnOn) {
    HudWorld world;
    // The ranking's bot row, the result rows (the player's with its band) and a bot's floating
    // name, whose background is its own rim.
    SceneObject* row = world.Find("Rank0");
    ASSERT_NE(row, nullptr);
    const Color rankRow = OverWhite({ImageColor(&row->transform().Find("NormalGroup")->sceneObject())});
    SceneObject* result = world.Find("Result");
    ASSERT_NE(result, nullptr);
    const Transform* resultRoot = result->transform().Find("Canvas")->Find("Root");
    ASSERT_NE(resultRoot, nullptr);
    const Transform* panel = resultRoot->Find("Panel");
    const Transform* resultRow = panel->Find("Rank1");
    // Listed in drawing order: the result screen's root, its panel, then the row. The player's
    // marker is laid over this finished colour below.
    const Color resultBack = OverWhite({ImageColor(&resultRoot->sceneObject()), ImageColor(&panel->sceneObject()),
                                        ImageColor(&resultRow->sceneObject())});
    const Color resultOwn =
        TeamNameColor::Over(ImageColor(&resultRow->Find("PlayerMarker")->sceneObject()), resultBack);
    const Color rim = TeamNameColor::Over(TeamNameColor::OutlineColor, Color(1.f));
    struct Background {
        Color color;
        const char* what;
    } backgrounds[] = {{rankRow, "a bot's row of the live ranking"},
                       {resultBack, "a row of the result list"},
                       {resultOwn, "the player's row of the result list"},
                       {rim, "the dark rim of a name over the street"}};
    // Names are light colours, so a darker background only raises their contrast. Keeping every
    // background under one luminance limit is what lets a single floor for the names serve them
    // all.
    for (const Background& b : backgrounds) {
        EXPECT_LE(TeamNameColor::RelativeLuminance(b.color), TeamNameColor::MaxBackgroundLuminance) << b.what;
    }

    // The names as the match sets them: every bot's floating name, and the ranking's rows.
    world.StepSeconds(3.5);
    // Without bots the loop below would check nothing, so an empty list stops the test.
    ASSERT_FALSE(world.game->listOtherPlayer().empty());
    for (const auto& bot : world.game->listOtherPlayer()) {
        const TextLabel* label = bot->_hpBar ? bot->_hpBar->_lblName.get() : nullptr;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->color, TeamNameColor::Get(bot->teamId())) << "bot of team " << bot->teamId();
        EXPECT_GT(label->outlineWidth, 0.f) << "bot of team " << bot->teamId();
    }
    for (const auto& rank : world.game->layout()._ingameRanks) {
        // `rankRow` was measured from the normal group, so a row that is hidden or has that group
        // switched off is not drawn on that background and is skipped.
        if (!rank->sceneObject().activeSelf() || !rank->_objNormalGroup->activeSelf()) continue;
        EXPECT_GT(rank->_lblName->outlineWidth, 0.f) << rank->_lblName->text();
        EXPECT_GE(TeamNameColor::ContrastRatio(rank->_lblName->color, rankRow), TeamNameColor::MinContrast)
            << rank->_lblName->text();
    }

    // Covers all ten teams on all four backgrounds, forty pairs, whichever teams this match
    // happened to hand out.
    for (int team = 1; team <= 10; ++team) {
        const Color name = TeamNameColor::Get(team);
        for (const Background& b : backgrounds) {
            EXPECT_GE(TeamNameColor::ContrastRatio(name, b.color), TeamNameColor::MinContrast)
                << "team " << team << " on " << b.what;
        }
    }
}

/// The glyph quads drawn this frame whose middle lies inside `band` (screen pixels).
std::vector<RectTransform::Rect> GlyphsIn(Engine& engine, const RectTransform::Rect& band) {
    // The list is built afresh on each call, so a text changed since the last frame is already
    // taken into account without another Step.
    UiDrawList list;
    list.Build(engine, engine.Service<RenderSystem>().text());
    std::vector<RectTransform::Rect> glyphs;
    const auto& v = list.vertices();
    // Vertices come six to a quad, as two triangles. The i + 5 bound keeps the inner loop inside
    // the array.
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
        if (static_cast<int>(v[i].params.x) != static_cast<int>(UiShape::Glyph)) continue;
        // The box starts at the first vertex and grows over all six, so the order of the quad's
        // corners does not matter.
        RectTransform::Rect r{v[i].position, v[i].position};
        for (std::size_t k = i; k < i + 6; ++k) {
            r.min = glm::min(r.min, v[k].position);
            r.max = glm::max(r.max, v[k].position);
        }
        // Testing the centre keeps a glyph that sticks out over the band's edge, with its full
        // extent for the caller to compare.
        if (band.Contains(r.center())) glyphs.push_back(r);
    }
    return glyphs;
}

TEST(MatchHud, LongNamesEndInsideTheirRankingAndResultRows) {
    // Locals are destroyed in reverse order, so this must stay declared before the world. It is
    // indexed by score position and must hold at least as many entries as the match has scores;
    // resizing it later could move the elements the scores point to.
    std::vector<FakePlayerData> bots(10);  // outlives the match whose scores point here
    HudWorld world;
    if (!world.engine.Service<RenderSystem>().text().ready()) GTEST_SKIP() << "no fonts to lay the names out with";
    const std::string longest(24, 'W');  // the widest name the game takes
    DataManager::commonData().username = longest;
    // The way into a match passes the matchmaking screen, which hides the lobby and its coins.
    TitleSceneController::instance()->Hide();
    world.StepSeconds(3.5);  // the countdown is over: the ranking shows
    for (std::size_t i = 0; i < world.game->scores().size(); ++i) {
        Score& score = world.game->scores()[i];
        // An entry without fake data is left alone; the player's name was already set through the
        // common data.
        if (!score.fakePlayerData) continue;
        // The data is copied before renaming, so the record the score pointed to keeps its own
        // name.
        bots[i] = *score.fakePlayerData;
        bots[i].name = longest;
        score.fakePlayerData = &bots[i];
    }
    // Gives the ranking a frame to pick up the new names.
    world.Step();

    int rows = 0;
    for (const auto& rank : world.game->layout()._ingameRanks) {
        if (!rank->sceneObject().activeSelf()) continue;
        ++rows;
        ASSERT_EQ(rank->_lblName->text(), longest);
        rank->_lblScore->SetText("");  // only the name is drawn right of the rank
        const RectTransform::Rect name = rank->_lblName->sceneObject().GetComponent<RectTransform>()->screenRect();
        const RectTransform::Rect row = rank->sceneObject().GetComponent<RectTransform>()->screenRect();
        // The band runs on to the screen's right edge instead of stopping at the name's box, so
        // letters that spill out of the box are still collected and can fail the check.
        const RectTransform::Rect band{{name.min.x, row.min.y}, {1280.f, row.max.y}};
        const auto glyphs = GlyphsIn(world.engine, band);
        // The limit check below passes on an empty list, so some letters must be found first.
        EXPECT_GT(glyphs.size(), 3u) << "the name shows";
        // A letter's quad may exceed the box by its outline, plus half a pixel for rounding.
        const float rim = rank->_lblName->outlineWidth + 0.5f;
        for (const auto& g : glyphs) EXPECT_LE(g.max.x, name.max.x + rim) << "a letter past the name's box";
    }
    EXPECT_EQ(rows, 4) << "three bots and the player";
    world.game->OnPlayerDie();
    // The result screen is not expected at once after the death; the test gives it a second and a
    // half to appear.
    world.StepSeconds(1.5);
    ResultSceneController& result = *ResultSceneController::instance();
    ASSERT_TRUE(result._objRoot->activeSelf());
    for (const auto& item : result._rankItems) {
        const TextLabel& label = *item->_lblName;
        // Only the end is compared, because a result row's label may put other text in front of
        // the name.
        ASSERT_TRUE(label.text().ends_with(longest)) << label.text();
        const RectTransform::Rect box = label.sceneObject().GetComponent<RectTransform>()->screenRect();
        const RectTransform::Rect band{{box.min.x, box.min.y}, {1280.f, box.max.y}};
        const auto glyphs = GlyphsIn(world.engine, band);
        EXPECT_GT(glyphs.size(), 10u) << "the row shows";
        const float rim = label.outlineWidth + 0.5f;
        for (const auto& g : glyphs) EXPECT_LE(g.max.x, box.max.x + rim) << "a letter past the row: " << label.text();
    }
}

TEST(MatchHud, NoOutsideWarningFlashesAsTheCountdownEnds) {
    HudWorld world;
    auto* warning = world.Find("SafeZoneAlert")->GetComponent<SafeZoneWarning>();
    ASSERT_NE(warning, nullptr);
    // Through the end of the count and the first frames of play, the boss standing at its start.
    for (int frame = 0; frame < 240; ++frame) {
        world.Step();
        // gameEnded() also reads true while the countdown runs, which is why it can tell the two
        // phases apart in the message.
        EXPECT_FALSE(warning->showing()) << "frame " << frame << (world.game->gameEnded() ? ", counting" : ", playing");
        EXPECT_FALSE(world.Find("OutsidePointer")->activeSelf()) << "frame " << frame;
    }
    // Confirms that the frames above really reached play. If all 240 had been spent in the
    // countdown, the moment under test would never have come.
    EXPECT_FALSE(world.game->gameEnded());
}

TEST(TeamNameColor, LiftsOnlyWhatIsTooDarkAndKeepsEveryTeamsHue) {
    // Hue in degrees, taken from whichever channel is largest. (1, 0.5, 0) gives 0.5 * 60 = 30,
    // pure blue gives 4 * 60 = 240, and (1, 0, 0.5) gives -30, which wraps to 330. A grey has no
    // hue and returns 0 before the division by zero.
    auto hue = [](const Color& c) {
        const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        if (mx - mn < 1e-6f) return 0.f;
        float h = mx == c.r   ? (c.g - c.b) / (mx - mn)
                  : mx == c.g ? 2.f + (c.b - c.r) / (mx - mn)
                              : 4.f + (c.r - c.g) / (mx - mn);
        h *= 60.f;
        return h < 0.f ? h + 360.f : h;
    };
    for (int team = 1; team <= 10; ++team) {
        const Color base = GlobalManager::GetTeamColor(team, true);
        const Color lifted = TeamNameColor::Get(team);
        SCOPED_TRACE("team " + std::to_string(team));
        EXPECT_NEAR(hue(lifted), hue(base), 1.f) << "the team's hue stays";
        EXPECT_FLOAT_EQ(lifted.a, 1.f);
        EXPECT_GE(TeamNameColor::RelativeLuminance(lifted), TeamNameColor::FloorLuminance - 1e-4f);
        // A colour already at the floor must come back exactly equal. A darker one must land in a
        // narrow band, from just under the floor to 0.01 above it, so it is lifted enough but not
        // washed out.
        if (TeamNameColor::RelativeLuminance(base) >= TeamNameColor::FloorLuminance) {
            EXPECT_EQ(lifted, base) << "light enough already: untouched";
        } else {
            EXPECT_LT(TeamNameColor::RelativeLuminance(lifted), TeamNameColor::FloorLuminance + 0.01f)
                << "lifted no further than the floor";
        }
    }
    // Zero and eleven lie just outside the valid teams 1 to 10, one on each side.
    EXPECT_EQ(TeamNameColor::Get(0), Color(1.f)) << "no team: white, as the team table gives";
    EXPECT_EQ(TeamNameColor::Get(11), Color(1.f));
    // The team table itself keeps its values.
    EXPECT_EQ(GlobalManager::GetTeamColor(9, true), Color(0.f, 0.f, 1.f, 1.f));
    // The ratios follow (lighter + 0.05) / (darker + 0.05) on relative luminance. White on black
    // is 1.05 / 0.05 = 21; blue has luminance 0.0722, so on black it gives 0.1222 / 0.05 = 2.444.
    struct Case {
        Color a, b;
        float ratio;
        const char* why;
    } cases[] = {{Color(1.f), Color(0.f, 0.f, 0.f, 1.f), 21.f, "white on black is the largest"},
                 {Color(0.5f, 0.5f, 0.5f, 1.f), Color(0.5f, 0.5f, 0.5f, 1.f), 1.f, "a colour on itself"},
                 {Color(0.f, 0.f, 1.f, 1.f), Color(0.f, 0.f, 0.f, 1.f), 2.444f, "pure blue is dark"}};
    for (const Case& c : cases) EXPECT_NEAR(TeamNameColor::ContrastRatio(c.a, c.b), c.ratio, 0.01f) << c.why;
}

}  // namespace
}  // namespace horde
