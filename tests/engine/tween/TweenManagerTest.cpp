/*
 * Steps a tween manager by hand with chosen frame times and records what reaches the driven
 * values. A tween is built from a target address, a start value or a getter, a setter, an end
 * value and a duration, and the returned handle sets its delay, ease, loops and callbacks. Each
 * Update gets the scaled and the real time step, writes through the setter, runs the update
 * callback and, on the last step, the completion callback. Kills and queries go by the target
 * address, so two tweens can share one.
 */
#include "engine/tween/TweenManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Lifetime.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

/// A float the tweens drive, with a record of what reached it.
struct Probe {
    float value = 0.f;
    int writes = 0;
    int updates = 0;
    int completions = 0;

    // Both closures hold this probe's address, so the probe must stay in place for as long as a
    // tween can call them.
    std::function<void(float)> Setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
    std::function<float()> Getter() {
        return [this] { return value; };
    }
};

/// Tweens `probe` from a fixed start and counts its callbacks.
TweenHandle Track(TweenManager& tweens, Probe& probe, float from, float to, float duration) {
    return tweens.To(&probe, from, probe.Setter(), to, duration)
        .OnUpdate([&probe] { ++probe.updates; })
        .OnComplete([&probe] { ++probe.completions; });
}

struct TimingCase {
    float delay;
    float duration;
    int loops;
    float dt;
    int firstWriteFrame;
    int completeFrame;
    const char* reason;
};

// A delay of 0.8 s is 48 frames, and the first write comes on frame 48 itself, not on the one
// after. A run of 0.35 s at 30 frames per second is 10.5 frames, so it completes on frame 11. The
// row with 0.1 s steps needs a small tolerance in the manager, since the summed steps stay just
// below 0.3f.
TEST(TweenManager, WritesFromTheDelayAndCompletesOnTheFrameItsTimeIsReached) {
    const TimingCase cases[] = {
        {0.f, 0.15f, 1, Frame, 1, 9, "nine 1/60 s frames make 0.15 s"},
        {0.f, 0.3f, 1, 0.1f, 1, 3, "three float 0.1 s steps fall 7e-9 s short of 0.3f"},
        {0.f, 0.35f, 1, 1.f / 30.f, 1, 11, "an end between frames is reached on the frame after"},
        {0.8f, 0.2f, 1, Frame, 48, 60, "countdown digit: fade after 0.8 s, done at 1 s"},
        {2.f, 0.2f, 1, Frame, 120, 132, "announcement fade-out after a 2 s hold"},
        {0.f, 0.2f, 10, Frame, 1, 120, "coin spin: ten 0.2 s cycles end at 2 s"},
        {0.f, 0.f, 1, Frame, 1, 1, "zero duration completes on its first update"},
        {0.5f, 0.f, 1, 0.1f, 5, 5, "zero duration after a delay completes as the delay ends"},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.reason);
        TweenManager tweens;
        Probe probe;
        probe.value = -1.f;
        const TweenHandle h = Track(tweens, probe, 0.f, 1.f, c.duration).SetDelay(c.delay).SetLoops(c.loops);
        int firstWrite = 0;
        int completed = 0;
        // Runs five frames past the expected end, so a second completion would show.
        for (int frame = 1; frame <= c.completeFrame + 5; ++frame) {
            tweens.Update(c.dt, c.dt);
            if (firstWrite == 0 && probe.writes > 0) firstWrite = frame;
            if (completed == 0 && probe.completions > 0) completed = frame;
        }
        EXPECT_EQ(firstWrite, c.firstWriteFrame);
        EXPECT_EQ(completed, c.completeFrame);
        EXPECT_EQ(probe.completions, 1);
        EXPECT_EQ(probe.value, 1.f);  // exactly the end, however far the last step overshot
        EXPECT_EQ(probe.updates, probe.writes);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST(TweenManager, ReadsTheStartValueWhenTheDelayEndsNotAtCreation) {
    TweenManager tweens;
    Probe alpha;
    alpha.value = 1.f;
    // The getter form leaves the start open; the manager calls it when the delay runs out.
    tweens.To(&alpha, alpha.Getter(), alpha.Setter(), 0.f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 10; ++frame) tweens.Update(Frame, Frame);
    alpha.value = 0.4f;  // another fade moved it while this one waited
    for (int frame = 11; frame < 30; ++frame) tweens.Update(Frame, Frame);
    EXPECT_EQ(alpha.writes, 0);
    EXPECT_EQ(alpha.value, 0.4f);

    // Frame 30 ends the 0.5 s delay and reads 0.4. Fifteen more frames are 0.25 s, half the
    // duration, giving 0.2; a start read at creation would give 0.5.
    for (int frame = 30; frame <= 45; ++frame) tweens.Update(Frame, Frame);
    EXPECT_NEAR(alpha.value, 0.2f, 1e-4f);  // half-way from 0.4, not from 1
}

struct LoopCase {
    LoopType type;
    float values[8];
    const char* reason;
};

TEST(TweenManager, PlaysLaterCyclesByLoopType) {
    // Two 1 s cycles from 0 to 4, linear, sampled every 0.25 s (exact in binary).
    const LoopCase cases[] = {
        {LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4}, "a boundary shows the next cycle's start"},
        {LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0}, "the second cycle plays back to the start"},
        {LoopType::Incremental, {1, 2, 3, 4, 5, 6, 7, 8}, "the second cycle carries on by +4"},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.reason);
        TweenManager tweens;
        Probe probe;
        Track(tweens, probe, 0.f, 4.f, 1.f).SetEase(Ease::Linear).SetLoops(2, c.type);
        for (int frame = 0; frame < 8; ++frame) {
            tweens.Update(0.25f, 0.25f);
            EXPECT_FLOAT_EQ(probe.value, c.values[frame]) << "frame " << frame + 1;
            // Completion belongs to the whole set of cycles, so the boundary at the fourth update
            // must not report one. There Restart already shows 0, but at the eighth no cycle
            // follows and it rests on 4.
            EXPECT_EQ(probe.completions, frame == 7 ? 1 : 0) << "frame " << frame + 1;
        }
    }
}

TEST(TweenManager, EndlessLoopsNeverCompleteAndTurnWithoutJumping) {
    TweenManager tweens;
    Probe warning;  // the shrink warning: OutQuart 0.7 s, back and forth without end
    Track(tweens, warning, 0.f, 1.f, 0.7f).SetEase(Ease::OutQuart).SetLoops(-1, LoopType::Yoyo);
    glm::vec4 bar(0.f);  // the health bar blink: red to dark red, restarting without end
    const glm::vec4 red(1.f, 0.f, 0.f, 1.f);
    const glm::vec4 darkRed(65.f / 255.f, 0.f, 0.f, 1.f);
    const TweenHandle blink = tweens
                                  .To(
                                      &bar, red, [&bar](glm::vec4 c) { bar = c; }, darkRed, 0.7f)
                                  .SetLoops(-1);

    // The largest step allowed below is 4 / 42 + 0.0001, about 0.095, since 0.7 s is 42 frames. A
    // Yoyo cycle that snapped back to its start would move by 1.
    float previous = 0.f;
    // These 18000 frames cover some 428 cycles, enough for accumulated rounding to show.
    for (int frame = 1; frame <= 60 * 60 * 5; ++frame) {  // five minutes
        tweens.Update(Frame, Frame);
        // The back-and-forth value moves by less than one frame's worth of the steepest slope
        // (OutQuart starts at 4 per cycle).
        ASSERT_LE(std::abs(warning.value - previous), 4.f * Frame / 0.7f + 1e-4f) << frame;
        previous = warning.value;
        if (frame == 42) {
            EXPECT_FLOAT_EQ(warning.value, 1.f);  // 0.7 s: the turn
        }
        if (frame == 84) {
            EXPECT_NEAR(warning.value, 0.f, 1e-4f);  // 1.4 s: back at the start
        }
    }
    EXPECT_EQ(warning.completions, 0);
    EXPECT_TRUE(blink.IsActive());
    EXPECT_TRUE(tweens.IsTweening(&warning));
    // Red falls from 1 to 65/255, about 0.255, in each cycle, and must stay in that range however
    // often it restarts.
    EXPECT_GE(bar.r, darkRed.r);
    EXPECT_LE(bar.r, 1.f);
}

TEST(TweenManager, RealTimeTweenRunsWhileTimeScaleZeroHoldsTheOthers) {
    TweenManager tweens;
    Probe window;
    Probe match;
    Track(tweens, window, 0.f, 1.f, 0.5f).SetUpdate(true);
    Track(tweens, match, 0.f, 1.f, 0.5f);
    // The first argument is scaled time and the second real time. SetUpdate(true) puts window on
    // the second, so its 30 frames make the full 0.5 s while match gets nothing.
    for (int frame = 1; frame <= 30; ++frame) tweens.Update(0.f, Frame);  // paused
    EXPECT_EQ(window.completions, 1);
    EXPECT_EQ(window.value, 1.f);
    EXPECT_EQ(match.value, 0.f);
    EXPECT_EQ(match.completions, 0);
    EXPECT_LE(match.updates, 1);  // at most the write of its start value

    // 29 frames fall one short of 0.5 s, so the pause must have added no time to match.
    for (int frame = 1; frame <= 29; ++frame) tweens.Update(Frame, Frame);  // resumed
    EXPECT_EQ(match.completions, 0);
    tweens.Update(Frame, Frame);
    EXPECT_EQ(match.completions, 1);
}

struct KillCase {
    // Passed on to the kill: true writes the end value first, false leaves the value alone.
    bool complete;
    int loops;
    LoopType type;
    float delay;
    float expected;
    const char* reason;
};

TEST(TweenManager, KillingATargetCancelsOnlyItsTweensAndNeverCompletesThem) {
    // From 0 to 1 over 1 s, linear, killed after 0.25 s.
    const KillCase cases[] = {
        {false, 1, LoopType::Restart, 0.f, 0.25f, "left where it was"},
        {true, 1, LoopType::Restart, 0.f, 1.f, "jumps to the end value"},
        {true, 2, LoopType::Yoyo, 0.f, 0.f, "two back-and-forth cycles end at the start"},
        {true, 3, LoopType::Incremental, 0.f, 3.f, "three cycles of +1 end at 3"},
        {true, -1, LoopType::Restart, 0.f, 1.f, "an endless blink jumps to its end value"},
        {true, 1, LoopType::Restart, 5.f, 1.f, "a tween still in its delay jumps too"},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.reason);
        TweenManager tweens;
        Probe probe;
        Probe other;
        const TweenHandle h =
            Track(tweens, probe, 0.f, 1.f, 1.f).SetEase(Ease::Linear).SetDelay(c.delay).SetLoops(c.loops, c.type);
        // A second tween on the same target, still waiting out its delay.
        float spare = 0.f;
        tweens
            .To(
                &probe, 0.f, [&spare](float v) { spare = v; }, 5.f, 2.f)
            .SetDelay(3.f);
        Track(tweens, other, 0.f, 1.f, 1.f);
        tweens.Update(0.25f, 0.25f);
        const int updatesBefore = probe.updates;

        // Returns how many tweens were killed: the main one and the waiting one. The jump writes
        // the final value and runs the update callback once, but never the completion callback.
        EXPECT_EQ(tweens.KillTweensOf(&probe, c.complete), 2);
        EXPECT_FLOAT_EQ(probe.value, c.expected);
        EXPECT_EQ(probe.updates, updatesBefore + (c.complete ? 1 : 0));  // the jump's write
        EXPECT_EQ(spare, c.complete ? 5.f : 0.f);
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(tweens.IsTweening(&probe));
        EXPECT_TRUE(tweens.IsTweening(&other));

        const int writes = probe.writes;
        // 40 steps of 0.25 s are 10 s, past the longest delay and duration here (5 + 1 s), so a
        // tween that survived the kill would have written.
        for (int frame = 0; frame < 40; ++frame) tweens.Update(0.25f, 0.25f);
        EXPECT_EQ(probe.writes, writes);
        EXPECT_EQ(probe.completions, 0);
        EXPECT_EQ(other.completions, 1);
        EXPECT_EQ(tweens.KillTweensOf(&probe, c.complete), 0);
    }
}

TEST(TweenManager, CompletionChainsANewTweenThatStartsOnTheNextUpdate) {
    // The death announcement: in over 0.3 s, then out over 0.2 s after holding 2 s.
    TweenManager tweens;
    Probe label;
    int inCompletedAt = 0;
    int frame = 0;
    TweenHandle out;
    tweens.To(&label, 0.f, label.Setter(), 1.f, 0.3f).OnComplete([&] {
        inCompletedAt = frame;
        // The completing tween is already gone: a callback that cancels the target first (as the
        // screen transitions do) cancels nothing.
        EXPECT_FALSE(tweens.IsTweening(&label));
        EXPECT_EQ(tweens.KillTweensOf(&label), 0);
        // A tween may be created from inside Update, but it is not stepped until the next Update.
        out = Track(tweens, label, 1.f, 0.f, 0.2f).SetDelay(2.f);
    });

    for (frame = 1; frame <= 18; ++frame) tweens.Update(Frame, Frame);
    EXPECT_EQ(inCompletedAt, 18);
    EXPECT_EQ(label.value, 1.f);
    EXPECT_TRUE(out.IsActive());
    EXPECT_TRUE(tweens.IsTweening(&label));

    // Runs 131 updates, frames 19 to 149. With a step in the Update that created it, the chained
    // tween would already complete here.
    for (; frame <= 18 + 131; ++frame) tweens.Update(Frame, Frame);
    EXPECT_EQ(label.completions, 0);
    tweens.Update(Frame, Frame);  // the chained tween's 132nd update: 2.2 s after its creation
    EXPECT_EQ(label.completions, 1);
    EXPECT_EQ(label.value, 0.f);
}

TEST(TweenManager, DropsATweenSilentlyOnceItsWatchExpires) {
    TweenManager tweens;
    Probe probe;
    Probe other;
    Lifetime life;
    const TweenHandle h = Track(tweens, probe, 0.f, 1.f, 1.f).SetWatch(life.Watch());
    Track(tweens, other, 0.f, 1.f, 1.f).SetWatch(life.Watch());
    for (int frame = 0; frame < 5; ++frame) tweens.Update(Frame, Frame);
    const int writes = probe.writes;
    const int updates = probe.updates;

    life.End();  // the object that owned the target is destroyed
    // The handle goes inactive at once, with no Update in between.
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(tweens.KillTweensOf(&other, true), 0);  // no jump onto a destroyed target
    // 120 frames are 2 s, twice the duration, so a tween still running would have completed.
    for (int frame = 0; frame < 120; ++frame) tweens.Update(Frame, Frame);
    EXPECT_EQ(probe.writes, writes);
    EXPECT_EQ(probe.updates, updates);
    EXPECT_EQ(probe.completions, 0);
    EXPECT_EQ(other.writes, writes);
    EXPECT_EQ(other.completions, 0);
    // The expired tweens must be released too, not just skipped.
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST(TweenManager, TweenKilledByAnotherTweensCallbackNeverStepsAgain) {
    TweenManager tweens;
    Probe first;
    Probe second;
    Probe self;
    // Declared before the callbacks that use them, since the callbacks capture by reference and
    // the handles are filled in only afterwards.
    TweenHandle secondHandle;
    TweenHandle selfHandle;
    int frame = 0;
    // `first` steps before `second` in every Update, and kills it during the third.
    Track(tweens, first, 0.f, 1.f, 1.f).OnUpdate([&] {
        if (frame == 3) secondHandle.Kill(true);
    });
    secondHandle = Track(tweens, second, 0.f, 1.f, 1.f);
    // `self` kills itself from its own last update, which must then not complete.
    selfHandle = Track(tweens, self, 0.f, 1.f, 0.1f).OnUpdate([&] {
        // The exact comparison works because the last step writes the end value itself. That is
        // frame 6, and the kill falls between the update callback and the completion it prevents.
        if (self.value == 1.f) selfHandle.Kill();
    });

    // 90 frames are 1.5 s, so first completes at frame 60 and 30 frames remain for a stray step to
    // show.
    for (frame = 1; frame <= 90; ++frame) tweens.Update(Frame, Frame);
    EXPECT_EQ(second.writes, 3);  // two steps and the jump; the third Update never stepped it
    EXPECT_EQ(second.value, 1.f);
    EXPECT_EQ(second.completions, 0);
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(self.value, 1.f);
    EXPECT_EQ(self.completions, 0);
}

TEST(TweenManager, StaleHandleDoesNotReachTheTweenThatReusesItsSlot) {
    TweenManager tweens;
    Probe a;
    Probe b;
    const TweenHandle stale = Track(tweens, a, 0.f, 1.f, 0.f);
    tweens.Update(Frame, Frame);  // completes and frees its slot
    ASSERT_EQ(a.completions, 1);

    const TweenHandle fresh = Track(tweens, b, 0.f, 1.f, 0.1f);
    EXPECT_FALSE(stale.IsActive());
    // Each call on a stale handle does nothing. Had the 10 s delay or the endless loop reached the
    // new tween, it could not complete in the six frames below.
    stale.SetDelay(10.f).SetLoops(-1).OnComplete(nullptr);
    stale.Kill(true);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(b.writes, 0);
    for (int frame = 0; frame < 6; ++frame) tweens.Update(Frame, Frame);
    EXPECT_EQ(b.completions, 1);
}

TEST(TweenManager, InterpolatesVectorsColoursAndRotations) {
    TweenManager tweens;
    glm::vec2 anchor(0.f);
    glm::vec3 position(0.f);
    glm::vec4 colour(0.f);
    // The glm constructor takes w first, so this is the identity rotation.
    glm::quat rotation(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 up(0.f, 1.f, 0.f);
    tweens
        .To(
            &anchor, glm::vec2(0.f), [&](glm::vec2 v) { anchor = v; }, glm::vec2(2.f, -4.f), 1.f)
        .SetEase(Ease::Linear);
    tweens
        .To(
            &position, [&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3(10.f, 0.f, -6.f), 1.f)
        .SetEase(Ease::Linear);
    tweens
        .To(
            &colour, glm::vec4(1.f), [&](glm::vec4 c) { colour = c; }, glm::vec4(0.f, 0.f, 0.f, 0.5f), 1.f)
        .SetEase(Ease::Linear);
    tweens
        .To(
            &rotation, [&] { return rotation; }, [&](glm::quat q) { rotation = q; },
            glm::angleAxis(glm::radians(90.f), up), 1.f)
        .SetEase(Ease::Linear);

    // One step to the middle of every tween: alpha goes from 1 to 0.5 and so reads 0.75, and the
    // 90 degree turn reads 45.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(anchor.x, 1.f);
    EXPECT_FLOAT_EQ(anchor.y, -2.f);
    EXPECT_FLOAT_EQ(position.x, 5.f);
    EXPECT_FLOAT_EQ(position.z, -3.f);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.75f);
    // Slerp, not a normalised lerp: exactly half the angle, about the same axis.
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.f, 1e-3f);
    EXPECT_NEAR(glm::axis(rotation).y, 1.f, 1e-5f);
    EXPECT_NEAR(glm::length(rotation), 1.f, 1e-5f);
}

TEST(TweenManagerDeathTest, EndlessTweenWithoutDurationIsRefused) {
    TweenManager tweens;
    float v = 0.f;
    // An endless loop of zero-length cycles has no last cycle to settle on. EXPECT_DEATH runs the
    // chain in a child process and matches the text against its error output; no Update is called,
    // so the refusal comes while the tween is being built.
    EXPECT_DEATH(tweens
                     .To(
                         &v, 0.f, [&](float x) { v = x; }, 1.f, 0.f)
                     .SetLoops(-1),
                 "endless tween needs a duration");
}

}  // namespace
}  // namespace horde
