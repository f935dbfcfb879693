/*
 * Checks the wrapper around the ad service: a rewarded video watched to its end pays the
 * subscribers of onReward, a skipped or failed one pays nobody, and failures and errors reach the
 * log. Control runs from a show request through the service's timed result to the manager, which
 * listens to the service and passes the reward on. AdWorld builds the two together, and its Play
 * helper drives a whole video by stepping frames past the service's delays.
 */
#include "game/services/AdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdService.h"
#include "game/data/Constant.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

using test::TestWorld;

// The log checks look for these texts, so a change to the manager's wording has to be made here as
// well.
constexpr const char* NotReady = "Rewarded video is not ready at the moment! Please try again later!";
constexpr const char* FailedWarning = "The ad did not finish due to an error.";

// The cast drops a part frame, and the two extra frames carry the world past the deadline: a delay
// of 2.5 frames is cut to 2 and steps 4.
int FramesPast(float seconds) { return static_cast<int>(seconds / TestWorld::FrameTime) + 2; }

/// The wrapper in a scene, with its service in a chosen mode.
struct AdWorld {
    // The world is declared before the reference, so it exists when the service is fetched. The
    // mode is set before the manager is added, because the manager initialises the service and the
    // first load should already run in that mode.
    explicit AdWorld(AdMode mode = AdMode::Ready) : ads(world.engine.Service<AdService>()) {
        ads.SetMode(mode);
        manager = &world.engine.CreateObject("AdManager").AddComponent<AdManager>();
    }
    void WaitUntilReady() { world.Step(FramesPast(AdService::ReadyDelay)); }
    /// Plays a whole video of `placement` and ends it with `result`.
    void Play(const std::string& placement, AdResult result) {
        WaitUntilReady();
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(ads.IsReady(placement));
        ads.Show(placement);
        // A skip is tried only after the service's minimum time. Finished and failed videos both
        // simply run their full length: the mode given to AdWorld decides between them, so
        // `result` has to agree with it.
        if (result == AdResult::Skipped) {
            world.Step(FramesPast(AdService::SkippableAfter));
            ads.Skip();
            world.Step();
        } else {
            world.Step(FramesPast(AdService::VideoLength));
        }
        ASSERT_FALSE(ads.playing());
    }

    TestWorld world;
    AdService& ads;
    AdManager* manager = nullptr;
};

TEST(AdManager, InitialisesTheServiceOnceInProductionModeAndLetsGoWhenDestroyed) {
    AdWorld w;
    EXPECT_EQ(AdManager::instance(), w.manager);
    EXPECT_TRUE(w.ads.initialized());
    EXPECT_EQ(w.ads.gameId(), Constant::AdGameId);
    EXPECT_FALSE(w.ads.testMode());
    EXPECT_FALSE(w.manager->IsRewardAvailable()) << "the first video is still loading";
    w.WaitUntilReady();
    EXPECT_TRUE(w.manager->IsRewardAvailable());

    int rewards = 0;
    Connection c = w.manager->onReward().Connect([&rewards] { ++rewards; });
    w.ads.Show(Constant::AdRewardSurfacingId);
    // The wrapper goes while the video is still playing, so the finish comes when only the service
    // is left to see it.
    w.world.engine.Destroy(&w.manager->sceneObject());
    w.world.Step(FramesPast(AdService::VideoLength));
    EXPECT_EQ(AdManager::instance(), nullptr);
    EXPECT_EQ(rewards, 0) << "a destroyed wrapper is no longer the service's listener";
}

TEST(AdManager, AVideoWatchedToTheEndRewardsEverySubscriberInOrder) {
    AdWorld w;
    std::vector<std::string> calls;
    // Each asker drops its subscription inside its callback, as the screens do.
    Connection first, second;
    // Captured by reference, because `first` receives its connection only after Connect returns,
    // and the callback must drop that one. The second subscriber must still be called although the
    // first leaves in the middle of the signal.
    first = w.manager->onReward().Connect([&] {
        calls.push_back("first");
        first.Disconnect();
    });
    second = w.manager->onReward().Connect([&] {
        calls.push_back("second");
        second.Disconnect();
    });
    w.WaitUntilReady();
    w.manager->ShowRewardedVideo();
    EXPECT_TRUE(w.ads.playing());
    w.world.Step(FramesPast(AdService::VideoLength));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(w.world.CountLogged(LogLevel::Warning), 0);

    w.Play(Constant::AdRewardSurfacingId, AdResult::Finished);
    EXPECT_EQ(calls.size(), 2u) << "both left after their reward";
}

TEST(AdManager, OnlyAFinishedRewardedPlacementRewards) {
    struct Case {
        AdMode mode;
        const char* placement;
        AdResult result;
        int warnings;
        const char* reason;
    };
    // A reward needs both the exact placement name and a finished video. Each row breaks at least
    // one of the two, and the last breaks both.
    const Case cases[] = {
        {AdMode::Ready, "rewardedVideo", AdResult::Skipped, 0, "skipped: no reward, nothing logged"},
        {AdMode::Fail, "rewardedVideo", AdResult::Failed, 1, "failed: no reward, a warning"},
        {AdMode::Ready, "video", AdResult::Finished, 0, "another placement watched to the end"},
        {AdMode::Ready, "RewardedVideo", AdResult::Finished, 0, "the placement is compared case-sensitively"},
        {AdMode::Fail, "video", AdResult::Failed, 1, "a failure warns on any placement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        AdWorld w(c.mode);
        // The extra names have to be known to the service. Otherwise Show would end in an error,
        // as for an unknown placement, and the row would say nothing about rewards.
        w.ads.SetPlacements({"video", "rewardedVideo", "RewardedVideo"});
        int rewards = 0;
        Connection kept = w.manager->onReward().Connect([&rewards] { ++rewards; });
        w.Play(c.placement, c.result);
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(w.world.CountLogged(LogLevel::Warning), c.warnings);
        if (c.warnings) {
            EXPECT_TRUE(w.world.Logged(LogLevel::Warning, FailedWarning));
        }
        EXPECT_EQ(w.world.CountLogged(LogLevel::Error), 0);
    }
}

// The reward signal does not say which request it answers. A screen that keeps its subscription
// after a skip is therefore called for the next finished video, whoever started it.
TEST(AdManager, ASubscriberLeftWaitingBySkipIsPaidByTheNextFinishedVideo) {
    AdWorld w;
    int waiting = 0;
    Connection asker = w.manager->onReward().Connect([&] {
        ++waiting;
        asker.Disconnect();
    });
    w.Play(Constant::AdRewardSurfacingId, AdResult::Skipped);
    EXPECT_EQ(waiting, 0);
    EXPECT_TRUE(asker.connected()) << "a skip leaves the subscription in place";

    int other = 0;
    Connection otherAsker = w.manager->onReward().Connect([&other] { ++other; });
    w.Play(Constant::AdRewardSurfacingId, AdResult::Finished);
    EXPECT_EQ(waiting, 1) << "whoever asked for the finished video, the old subscriber is paid";
    EXPECT_EQ(other, 1);
}

TEST(AdManager, ShowingWithoutAReadyVideoOnlyLogs) {
    struct Case {
        AdMode mode;
        int frames;
        const char* reason;
    };
    // With zero frames the load delay has only begun, while 600 frames show that waiting does not
    // help when the service stays unready.
    const Case cases[] = {
        {AdMode::Ready, 0, "the first video is still loading"},
        {AdMode::Never, 600, "videos never become ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        AdWorld w(c.mode);
        w.world.Step(c.frames);
        w.manager->ShowRewardedVideo();
        w.world.Step();
        EXPECT_FALSE(w.ads.playing());
        EXPECT_TRUE(w.world.Logged(LogLevel::Info, NotReady));
        EXPECT_EQ(w.world.CountLogged(LogLevel::Error), 0)
            << "the service was never asked, so it has nothing to report";
    }
}

TEST(AdManager, ServiceErrorsAreLoggedWithTheirMessage) {
    AdWorld w;
    // Goes to the service directly, since ShowRewardedVideo takes no placement and could not ask
    // for an unknown one.
    w.ads.Show("bonus");
    w.world.Step();
    EXPECT_TRUE(w.world.Logged(LogLevel::Error, "Ad error: Unknown placement \"bonus\"."));
}

}  // namespace
}  // namespace horde
