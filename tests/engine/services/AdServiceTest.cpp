/*
 * Tests AdService by stepping an engine frame by frame and comparing, line by line, what its
 * listeners hear. AdWorld joins a world, its service and a Recorder, and sets the mode before it
 * initialises the service; MakeReady then waits for the first videos. Show and Skip change the
 * service's state at once, but listeners are told in a later frame, so a step stands between such
 * a call and the check of its lines. Waits are counted in frames from the service's own constants,
 * with a margin on either side.
 */
#include "engine/services/AdService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

using test::TestWorld;

constexpr const char* Rewarded = "rewardedVideo";

/// Writes every notification as one line, e.g. "finished rewardedVideo Skipped".
class Recorder : public AdListener {
public:
    void OnAdReady(const std::string& placement) override { lines.push_back("ready " + placement); }
    void OnAdStarted(const std::string& placement) override { lines.push_back("started " + placement); }
    void OnAdFinished(const std::string& placement, AdResult result) override {
        // Indexed by the number of the result, so the words must stand in the order of AdResult's
        // values.
        static const char* names[] = {"Failed", "Skipped", "Finished"};
        lines.push_back("finished " + placement + " " + names[static_cast<int>(result)]);
    }
    void OnAdError(const std::string& message) override { lines.push_back("error " + message); }

    std::vector<std::string> lines;
};

/// Frames that surely cover `seconds` of frame time, float rounding included.
int FramesPast(float seconds) { return static_cast<int>(seconds / TestWorld::FrameTime) + 2; }
// The counterpart, for a moment that surely comes too early: the cast drops the fraction and two
// more frames go. It only makes sense for waits longer than a few frames.
int FramesShortOf(float seconds) { return static_cast<int>(seconds / TestWorld::FrameTime) - 2; }

struct AdWorld {
    // ads refers into world, and members are initialised in the order they are declared, so world
    // has to stay declared above it. The listener is added before Initialize so that it misses no
    // announcement.
    explicit AdWorld(AdMode mode = AdMode::Ready) : ads(world.engine.Service<AdService>()) {
        ads.SetMode(mode);
        ads.AddListener(&recorder);
        ads.Initialize("game", false);
    }
    /// Initialised in the ready mode and stepped until the first video is ready.
    static void MakeReady(AdWorld& w) {
        // Waits for the short delay only, so it suits the Ready and Fail modes; Slow and Never
        // would fail the check below.
        w.world.Step(FramesPast(AdService::ReadyDelay));
        // An ASSERT leaves only this function, so after a failure here the calling test still goes
        // on.
        ASSERT_TRUE(w.ads.IsReady(Rewarded));
        // Drops the ready lines, so that tests compare only what happens from here on.
        w.recorder.lines.clear();
    }

    TestWorld world;
    AdService& ads;
    Recorder recorder;
};

TEST(AdService, EachModeMakesVideosReadyAfterItsOwnWait) {
    struct Case {
        AdMode mode;
        int frames;
        bool ready;
        const char* reason;
    };
    const Case cases[] = {
        {AdMode::Ready, FramesShortOf(AdService::ReadyDelay), false, "a video needs a moment to load"},
        {AdMode::Ready, FramesPast(AdService::ReadyDelay), true, "ready a moment after initialisation"},
        {AdMode::Slow, FramesPast(AdService::ReadyDelay), false, "the slow mode is not ready when the quick one is"},
        {AdMode::Slow, FramesShortOf(AdService::SlowReadyDelay), false, "nor just before its own wait ends"},
        {AdMode::Slow, FramesPast(AdService::SlowReadyDelay), true, "ready after the long wait"},
        {AdMode::Never, 60 * 60, false, "a minute later still nothing"},
        {AdMode::Fail, FramesPast(AdService::ReadyDelay), true, "failing videos still say they are ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        AdWorld w(c.mode);
        w.world.Step(c.frames);
        EXPECT_EQ(w.ads.IsReady(Rewarded), c.ready);
        // Every offered placement is announced once, in order, when it becomes ready.
        const std::vector<std::string> announced =
            c.ready ? std::vector<std::string>{"ready video", "ready rewardedVideo"} : std::vector<std::string>{};
        // Comparing the whole vector also catches a placement announced twice, and a case that is
        // not ready must have heard nothing at all.
        EXPECT_EQ(w.recorder.lines, announced);
    }
}

TEST(AdService, NothingLoadsBeforeInitialisationAndUnknownPlacementsAreNeverReady) {
    // Put together by hand, because AdWorld would initialise the service straight away.
    TestWorld world;
    AdService& ads = world.engine.Service<AdService>();
    Recorder recorder;
    ads.AddListener(&recorder);
    world.Step(FramesPast(AdService::SlowReadyDelay));
    EXPECT_FALSE(ads.IsReady(Rewarded));
    EXPECT_TRUE(recorder.lines.empty());

    ads.Initialize("game", true);
    ads.Initialize("other", false);  // the service initialises once per run
    // Both values still come from the first call; the second one changes neither.
    EXPECT_EQ(ads.gameId(), "game");
    EXPECT_TRUE(ads.testMode());
    world.Step(FramesPast(AdService::ReadyDelay));
    EXPECT_TRUE(ads.IsReady(Rewarded));
    EXPECT_FALSE(ads.IsReady("RewardedVideo")) << "placement names are case-sensitive";
    EXPECT_FALSE(ads.IsReady(""));
}

TEST(AdService, AVideoPlaysItsLengthThenReportsFinishedAndTheNextOneLoads) {
    AdWorld w;
    AdWorld::MakeReady(w);
    w.ads.Show(Rewarded);
    EXPECT_TRUE(w.recorder.lines.empty()) << "notifications come at the next frame, never from inside Show";
    EXPECT_TRUE(w.ads.playing());
    EXPECT_FALSE(w.ads.IsReady(Rewarded)) << "no second video while one plays";
    EXPECT_EQ(w.ads.secondsLeft(), 5);

    w.world.Step();
    EXPECT_EQ(w.recorder.lines, std::vector<std::string>{"started rewardedVideo"});
    w.world.Step(FramesPast(1.f));
    // secondsLeft rounds up: a little more than one second has passed, so slightly under 4 remain
    // and 4 is shown.
    EXPECT_EQ(w.ads.secondsLeft(), 4);
    // With f frames in the first second and g in the rest, the steps so far add up to 1 + (f + 2)
    // + (g - 2) - 2 = f + g - 1, about one frame before the end.
    w.world.Step(FramesShortOf(AdService::VideoLength - 1.f) - 2);
    EXPECT_TRUE(w.ads.playing());
    EXPECT_EQ(w.ads.secondsLeft(), 1);
    EXPECT_EQ(w.recorder.lines.size(), 1u);

    // Enough frames to pass the end and to deliver the finish, which may come a frame later.
    w.world.Step(8);
    EXPECT_FALSE(w.ads.playing());
    EXPECT_EQ(w.ads.secondsLeft(), 0);
    EXPECT_EQ(w.recorder.lines, (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo Finished"}));
    EXPECT_FALSE(w.ads.IsReady(Rewarded)) << "the next video has to load first";
    w.world.Step(FramesPast(AdService::ReadyDelay));
    EXPECT_TRUE(w.ads.IsReady(Rewarded));
}

TEST(AdService, SkipWorksOnlyAfterAMomentAndReportsSkipped) {
    AdWorld w;
    AdWorld::MakeReady(w);
    w.ads.Show(Rewarded);
    w.world.Step(FramesShortOf(AdService::SkippableAfter));
    EXPECT_FALSE(w.ads.canSkip());
    w.ads.Skip();
    w.world.Step();
    EXPECT_TRUE(w.ads.playing()) << "a skip before the skip button shows is ignored";

    // With f frames until skipping is allowed, f - 2 and 1 have passed; four more make f + 3, just
    // beyond it.
    w.world.Step(4);
    ASSERT_TRUE(w.ads.canSkip());
    w.ads.Skip();
    EXPECT_FALSE(w.ads.playing());
    EXPECT_FALSE(w.ads.canSkip());
    // The skip stopped the video at once, but its line arrives only with this frame.
    w.world.Step();
    EXPECT_EQ(w.recorder.lines, (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo Skipped"}));
}

TEST(AdService, TheFailingModeBreaksTheVideoOffAsFailed) {
    AdWorld w(AdMode::Fail);
    AdWorld::MakeReady(w);
    w.ads.Show(Rewarded);
    w.world.Step(FramesPast(AdService::FailAfter));
    EXPECT_FALSE(w.ads.playing());
    // Runs on for a whole video's length to show that no Finished follows the failure. The next
    // videos load meanwhile, hence the two ready lines at the end.
    w.world.Step(FramesPast(AdService::VideoLength));
    EXPECT_EQ(w.recorder.lines, (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo Failed",
                                                          "ready video", "ready rewardedVideo"}));
}

TEST(AdService, VideosPlayOnRealTimeWhileTheGameIsPaused) {
    AdWorld w;
    // Scaled time stands still from here on, so both loading and playing have to run on unscaled
    // time.
    w.world.engine.time().timeScale = 0.f;
    w.world.Step(FramesPast(AdService::ReadyDelay));
    ASSERT_TRUE(w.ads.IsReady(Rewarded));
    w.ads.Show(Rewarded);
    w.world.Step(FramesPast(AdService::VideoLength));
    EXPECT_FALSE(w.ads.playing());
    EXPECT_EQ(w.recorder.lines.back(), "finished rewardedVideo Finished");
}

TEST(AdService, ShowingWhatCannotPlayReportsAnErrorAndStartsNothing) {
    struct Case {
        bool makeReady;
        bool alreadyPlaying;
        const char* placement;
        const char* error;
        const char* reason;
    };
    // Each row meets one obstacle alone. "bonus" is asked for when videos are ready, so the error
    // cannot be about loading, and "video" is a valid placement refused only because another one
    // plays.
    const Case cases[] = {
        {false, false, Rewarded, "error No video is ready for \"rewardedVideo\" yet.", "still loading"},
        {true, false, "bonus", "error Unknown placement \"bonus\".", "a placement the game does not offer"},
        {true, true, "video", "error A video is already playing.", "one video at a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        AdWorld w;
        if (c.makeReady) AdWorld::MakeReady(w);
        if (c.alreadyPlaying) {
            w.ads.Show(Rewarded);
            // Delivers the started line so that it can be cleared and only the error is left to
            // compare.
            w.world.Step();
            w.recorder.lines.clear();
        }
        w.ads.Show(c.placement);
        // A refused Show must neither start a video nor stop the one that is playing.
        EXPECT_EQ(w.ads.playing(), c.alreadyPlaying);
        w.world.Step();
        EXPECT_EQ(w.recorder.lines, std::vector<std::string>{c.error});
    }
}

/// Takes itself and another listener off the service when the first video finishes.
class Quitter : public Recorder {
public:
    void OnAdFinished(const std::string& placement, AdResult result) override {
        // Records the line before leaving, so the finish itself is still heard. Both pointers must
        // be set before a video finishes, as service is used here unchecked.
        Recorder::OnAdFinished(placement, result);
        service->RemoveListener(this);
        service->RemoveListener(other);
    }
    AdService* service = nullptr;
    AdListener* other = nullptr;
};

TEST(AdService, ListenersAreToldInOrderAndARemovedOneHearsNothingMore) {
    AdWorld w;
    Quitter quitter;
    Recorder later;
    quitter.service = &w.ads;
    quitter.other = &later;
    w.ads.AddListener(&quitter);
    w.ads.AddListener(&quitter);  // once only
    w.ads.AddListener(&later);
    AdWorld::MakeReady(w);
    // MakeReady clears only the world's own recorder, so these two are emptied by hand.
    quitter.lines.clear();
    later.lines.clear();

    w.ads.Show(Rewarded);
    // Covers the video and the loading of the next one, so a listener still on the service hears a
    // ready line after the finish. One line per event for quitter also shows that adding it twice
    // had no effect.
    w.world.Step(FramesPast(AdService::VideoLength + AdService::ReadyDelay));
    EXPECT_EQ(quitter.lines, (std::vector<std::string>{"started rewardedVideo", "finished rewardedVideo Finished"}));
    EXPECT_EQ(later.lines, std::vector<std::string>{"started rewardedVideo"})
        << "removed while the finish was being told";
    EXPECT_EQ(w.recorder.lines.back(), "ready rewardedVideo") << "the first listener goes on hearing";
}

TEST(AdService, ModesParseFromTheirCommandLineWords) {
    EXPECT_EQ(AdService::ParseMode("ready"), AdMode::Ready);
    EXPECT_EQ(AdService::ParseMode("slow"), AdMode::Slow);
    EXPECT_EQ(AdService::ParseMode("never"), AdMode::Never);
    EXPECT_EQ(AdService::ParseMode("fail"), AdMode::Fail);
    // Words must match exactly, capitals included; anything else gives no mode instead of a
    // default.
    EXPECT_EQ(AdService::ParseMode("Ready"), std::nullopt);
    EXPECT_EQ(AdService::ParseMode(""), std::nullopt);
}

/// Counts the Back presses that reach the game's own components.
class BackProbe : public Component {
public:
    void Update() override {
        // Counts frames in which Back is seen as pressed, so a press the service has taken leaves
        // the number unchanged.
        if (Input::backPressed()) ++heard;
    }
    int heard = 0;
};

TEST(AdService, APlayingVideoTakesEveryBackPressAndSkipsOnceItMay) {
    AdWorld w;
    AdWorld::MakeReady(w);
    BackProbe& probe = w.world.engine.CreateObject("Probe").AddComponent<BackProbe>();
    // A full press and release over two frames. Without the release the key would still be down,
    // and the next call would not be a new press. The second step also lets a finish caused by the
    // press reach the listeners.
    const auto pressBack = [&w] {
        w.world.engine.input().QueueKey("escape", true);
        w.world.Step();
        w.world.engine.input().QueueKey("escape", false);
        w.world.Step();
    };
    w.ads.Show(Rewarded);
    w.world.Step();
    pressBack();
    EXPECT_TRUE(w.ads.playing()) << "not skippable yet: the press is swallowed";
    EXPECT_EQ(probe.heard, 0);

    w.world.Step(FramesPast(AdService::SkippableAfter));
    pressBack();
    EXPECT_FALSE(w.ads.playing());
    EXPECT_EQ(probe.heard, 0) << "the skip took the press too";
    EXPECT_EQ(w.recorder.lines.back(), "finished rewardedVideo Skipped") << "no reward for a skip";

    // The same key with no video playing must reach the probe, and exactly once, which shows that
    // the zeros above came from the video and not from a deaf probe.
    pressBack();
    EXPECT_EQ(probe.heard, 1) << "no video: Back is the game's";
}

}  // namespace
}  // namespace horde
