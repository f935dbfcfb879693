/*
 * Checks the video and leaderboard overlays inside a running engine world: a service is told to
 * show something, a frame is stepped, and the overlay's objects and labels are read. The overlays
 * pick up the services' state when a frame runs, so a Step comes between the call on AdService or
 * GamesService and the look at the screen. The button built under the overlays by OverlayWorld is
 * the probe for whether they block presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/ServiceOverlays.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdService.h"
#include "engine/services/GamesService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/audio/SoundManager.h"
#include "game/services/LeaderboardOverlay.h"
#include "game/services/RewardedVideoOverlay.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

using test::TestWorld;

constexpr const char* Board = "leaderboard_minions";
constexpr glm::vec2 ScreenMiddle{640.f, 360.f};

// The cast drops less than one frame and the 2 more than makes up for it, so stepping this many
// frames ends beyond the given time.
int FramesPast(float seconds) { return static_cast<int>(seconds / TestWorld::FrameTime) + 2; }

/// The overlays as the main scene builds them, over a screen whose middle is a button, with the
/// game paused: overlays run on real time.
struct OverlayWorld {
    OverlayWorld() {
        world.engine.screen().width = 1280;
        world.engine.screen().height = 720;
        world.engine.Service<UISystem>();
        SceneObject& below = world.engine.CreateObject("Below");
        below.AddComponent<Canvas>().sortingOrder = 0;
        SceneObject& buttonObj = world.engine.CreateObject("Button", &below.transform());
        buttonObj.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
        buttonObj.AddComponent<Image>();
        button = &buttonObj.AddComponent<Button>();

        ServiceOverlays::Build(world.engine);
        // The names are the ones Build gives its objects. The lookup result is dereferenced
        // directly, so an overlay renamed there has to be renamed here too.
        video = world.engine.FindObject("RewardedVideoOverlay")->GetComponent<RewardedVideoOverlay>();
        board = world.engine.FindObject("LeaderboardOverlay")->GetComponent<LeaderboardOverlay>();
        world.engine.time().timeScale = 0.f;
        world.Step();
    }
    /// Whether a press in the middle of the screen would reach the button below the overlays.
    bool ButtonReachable() const {
        // A hit is a Graphic, here the button's Image, while the member points to the Button
        // component, so the two are compared by the object they sit on. Hitting nothing counts as
        // not reachable.
        const Graphic* hit = world.engine.FindService<UISystem>()->HitTest(ScreenMiddle);
        return hit && &hit->sceneObject() == &button->sceneObject();
    }
    AdService& ads() { return world.engine.Service<AdService>(); }
    GamesService& games() { return world.engine.Service<GamesService>(); }

    TestWorld world;
    Button* button = nullptr;
    RewardedVideoOverlay* video = nullptr;
    LeaderboardOverlay* board = nullptr;
};

TEST(RewardedVideoOverlay, CoversTheScreenWithACountdownWhileAVideoPlays) {
    OverlayWorld w;
    EXPECT_FALSE(w.video->_objRoot->activeSelf());
    EXPECT_TRUE(w.ButtonReachable());
    w.world.Step(FramesPast(AdService::ReadyDelay));
    ASSERT_TRUE(w.ads().IsReady("rewardedVideo"));

    w.ads().Show("rewardedVideo");
    w.world.Step();
    EXPECT_TRUE(w.video->_objRoot->activeSelf());
    EXPECT_FALSE(w.ButtonReachable()) << "nothing below the video takes a press";
    EXPECT_EQ(w.video->_lblCountdown->text(), "Reward in 5");
    EXPECT_FALSE(w.video->_objBtnSkip->activeSelf()) << "no skipping at once";
    EXPECT_FALSE(w.video->_objTestBadge->activeSelf()) << "initialised in production mode";
    const float early = w.video->_imgProgress->fillAmount();

    // If N whole frames fit in the video, FramesPast gives N + 2; with the one frame stepped above
    // this ends 1 + N + 2 - 6 = N - 3 frames after Show. The part of a second then left still
    // reads as 1. The 8 frames stepped next end at N + 5, past the end.
    w.world.Step(FramesPast(AdService::VideoLength) - 6);  // a few frames short of the end
    EXPECT_EQ(w.video->_lblCountdown->text(), "Reward in 1");
    EXPECT_GT(w.video->_imgProgress->fillAmount(), early);
    w.world.Step(8);
    EXPECT_FALSE(w.video->_objRoot->activeSelf()) << "gone when the video finished";
    EXPECT_TRUE(w.ButtonReachable());
}

TEST(RewardedVideoOverlay, TheSkipButtonShowsAfterAMomentAndSkipsTheVideo) {
    OverlayWorld w;
    w.world.Step(FramesPast(AdService::ReadyDelay));
    w.ads().Show("rewardedVideo");
    w.world.Step(FramesPast(AdService::SkippableAfter));
    ASSERT_TRUE(w.video->_objBtnSkip->activeSelf());
    // Click stops the video at once, as playing() shows without a Step, but the overlay's root is
    // checked after the next frame.
    ASSERT_TRUE(w.video->_objBtnSkip->GetComponent<Button>()->Click());
    EXPECT_FALSE(w.ads().playing());
    w.world.Step();
    EXPECT_FALSE(w.video->_objRoot->activeSelf());

    // The next video starts with its skip button hidden again.
    w.world.Step(FramesPast(AdService::ReadyDelay));
    w.ads().Show("rewardedVideo");
    w.world.Step();
    EXPECT_FALSE(w.video->_objBtnSkip->activeSelf());
    EXPECT_EQ(w.video->_lblCountdown->text(), "Reward in 5");
}

// Joins rank, score and date of a row with spaces, in the order of _rows, giving text such as "1
// 250 2023-11-20". Inactive rows stay in the board's list, so they are skipped here to leave what
// a player would see.
std::vector<std::string> VisibleRows(const LeaderboardOverlay& board) {
    std::vector<std::string> rows;
    for (const LeaderboardOverlay::Row& row : board._rows) {
        if (!row.obj->activeSelf()) continue;
        rows.push_back(row.lblRank->text() + " " + row.lblScore->text() + " " + row.lblDate->text());
    }
    return rows;
}

TEST(LeaderboardOverlay, ListsTheBestTotalsWithTheirDatesUntilClosed) {
    OverlayWorld w;
    GamesService& games = w.games();
    std::int64_t now = 1'700'000'000;  // 2023-11-14
    // Every reading of the clock moves it on three days, so the dates tell the reports apart: 30
    // is stamped with the first reading, 250 with the second and 90 with the third. An extra
    // reading in between would shift the expected dates.
    games.SetClock([&now] { return now += std::int64_t{86'400} * 3; });
    games.Activate();
    games.Authenticate([](bool) {});
    w.world.Step();
    for (std::int64_t total : {30, 250, 90}) games.ReportScore(Board, total, nullptr);
    w.world.Step();
    EXPECT_FALSE(w.board->_objRoot->activeSelf());

    games.ShowLeaderboard(Board);
    w.world.Step();
    ASSERT_TRUE(w.board->_objRoot->activeSelf());
    const std::int64_t day = std::int64_t{86'400} * 3;
    const std::vector<std::string> expected = {
        "1 250 " + LeaderboardOverlay::FormatDate(1'700'000'000 + 2 * day),
        "2 90 " + LeaderboardOverlay::FormatDate(1'700'000'000 + 3 * day),
        "3 30 " + LeaderboardOverlay::FormatDate(1'700'000'000 + day),
    };
    EXPECT_EQ(VisibleRows(*w.board), expected);
    EXPECT_FALSE(w.board->_objEmpty->activeSelf());
    EXPECT_FALSE(w.board->_objSignedOut->activeSelf());
    EXPECT_FALSE(w.ButtonReachable()) << "the list takes every press";

    Button* close = w.world.engine.FindObject("BtnClose")->GetComponent<Button>();
    ASSERT_TRUE(close->Click());
    EXPECT_TRUE(games.shownLeaderboard().empty());
    w.world.Step();
    EXPECT_FALSE(w.board->_objRoot->activeSelf());
    EXPECT_TRUE(w.ButtonReachable());

    // Reopened, it shows what was reported in between.
    games.ReportScore(Board, 120, nullptr);
    w.world.Step();
    games.ShowLeaderboard(Board);
    w.world.Step();
    ASSERT_EQ(VisibleRows(*w.board).size(), 4u);
    // The totals are now 250, 120, 90 and 30, so the new one comes second, at index 1.
    EXPECT_EQ(w.board->_rows[1].lblScore->text(), "120");
}

TEST(LeaderboardOverlay, AnEmptyOrSignedOutBoardSaysSo) {
    struct Case {
        bool signIn;
        int reports;
        bool emptyNote;
        bool signedOutNote;
        int rows;
        const char* reason;
    };
    // With no rows to list, the empty note shows whether or not the player is signed in; being
    // signed out adds its own note beside it.
    const Case cases[] = {
        {true, 0, true, false, 0, "signed in, nothing reported yet"},
        {false, 0, true, true, 0, "offline: nothing is kept"},
        {true, LeaderboardOverlay::MaxRows + 3, false, false, LeaderboardOverlay::MaxRows, "only the best rows fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        OverlayWorld w;
        w.games().SetOffline(!c.signIn);
        w.games().Activate();
        w.games().Authenticate([](bool) {});
        w.world.Step();
        for (int i = 0; i < c.reports; ++i) w.games().ReportScore(Board, i, nullptr);
        w.games().ShowLeaderboard(Board);
        w.world.Step();
        EXPECT_EQ(w.board->_objEmpty->activeSelf(), c.emptyNote);
        EXPECT_EQ(w.board->_objSignedOut->activeSelf(), c.signedOutNote);
        EXPECT_EQ(static_cast<int>(VisibleRows(*w.board).size()), c.rows);
    }
}

TEST(LeaderboardOverlay, DatesReadAsYearMonthDay) {
    const std::string date = LeaderboardOverlay::FormatDate(1'700'000'000);
    ASSERT_EQ(date.size(), 10u);
    // The day is left unchecked: this moment is 22:13 UTC on 14 November, which is already the
    // 15th in zones further east.
    EXPECT_EQ(date.substr(0, 8), "2023-11-") << date;
}

TEST(ServiceOverlays, BackClosesTheOpenOverlayAtOnceWithAClick) {
    const struct {
        bool video;
        const char* why;
    } cases[] = {
        {false, "the leaderboard closes"},
        {true, "a video that may be skipped is skipped"},
    };
    for (const auto& c : cases) {
        OverlayWorld w;
        SoundManager& sound = w.world.engine.CreateObject("SoundManager").AddComponent<SoundManager>();
        w.world.Step(FramesPast(AdService::ReadyDelay));
        SceneObject* root = nullptr;
        if (c.video) {
            w.ads().Show("rewardedVideo");
            w.world.Step(FramesPast(AdService::SkippableAfter));
            root = w.video->_objRoot.get();
        } else {
            w.games().ShowLeaderboard(Board);
            w.world.Step();
            root = w.board->_objRoot.get();
        }
        ASSERT_TRUE(root->activeSelf()) << c.why;
        // The source is still null before the key press, which is what lets the non-null check
        // below stand for the click sound.
        ASSERT_EQ(sound.seAudioSource(), nullptr) << "no effect played yet";

        w.world.engine.input().QueueKey("escape", true);
        // This one frame has to take in the key press, close the overlay and hide its root. After
        // a click on the skip button the root is given a further frame instead.
        w.world.Step();
        w.world.engine.input().QueueKey("escape", false);
        EXPECT_FALSE(root->activeSelf()) << c.why << ", gone the same frame";
        EXPECT_NE(sound.seAudioSource(), nullptr) << c.why << ", with the click of a Back press";
        EXPECT_TRUE(w.ButtonReachable()) << c.why << ": the screen below takes presses again";
    }
}

}  // namespace
}  // namespace horde
