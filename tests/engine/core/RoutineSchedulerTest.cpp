#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/HookRecorder.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

/// A component whose routines note what they did and in which frame ("done@181").
class Host : public Component {
public:
    explicit Host(HookLog& log) : _log(&log) {}

    void Note(const std::string& what) { _log->push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine IEAroundNextFrame() {
        Note("before");
        co_await NextFrame{};
        Note("after");
    }
    Routine IEWaitSeconds(double seconds, std::string what) {
        co_await WaitSeconds{seconds};
        Note(what);
    }
    Routine IEEverySecond(int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds{1.0};
            Note("second");
        }
    }
    Routine IEWaitRealSeconds(double seconds, std::string what) {
        co_await WaitRealSeconds{seconds};
        Note(what);
    }
    /// Counts once at the start and once in every frame after.
    Routine IECount(int& ticks) {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine IEUntil(const bool& flag) {
        co_await WaitUntil{[&flag] { return flag; }};
        Note("flag");
    }
    /// Awaits a chain of `depth` child routines, the innermost waiting one second.
    Routine IENested(int depth) {
        Note("enter " + std::to_string(depth));
        if (depth > 0) {
            co_await IENested(depth - 1);
        } else {
            co_await WaitSeconds{1.0};
        }
        Note("leave " + std::to_string(depth));
    }
    Routine IEInstantChild() {
        Note("child");
        co_return;
    }
    Routine IEAwaitInstantChild() {
        Note("parent");
        co_await IEInstantChild();
        Note("parent again");
    }
    /// After `waitFrames` frames, stops every routine of this component (itself included) or
    /// switches its object off; nothing after that may run.
    Routine IEStopsEverything(int waitFrames, bool deactivate) {
        for (int i = 0; i < waitFrames; ++i) co_await NextFrame{};
        if (deactivate) {
            sceneObject().SetActive(false);
        } else {
            StopAllRoutines();
        }
        Note("stopped");
        co_await NextFrame{};
        Note("went on");
    }
    Routine IEAwait(Routine child) {
        co_await child;
        Note("parent went on");
    }

private:
    HookLog* _log;
};

Host& AddHost(Engine& engine, HookLog& log, const char* name = "Host") {
    return engine.CreateObject(name).AddComponent<Host>(log);
}

TEST(RoutineScheduler, RunsAtOnceUpToTheFirstWait) {
    HookLog log;
    Engine engine;
    Host& host = AddHost(engine, log);
    const RoutineId id = host.StartRoutine(host.IEAroundNextFrame());
    EXPECT_EQ(log, (HookLog{"before@0"}));
    EXPECT_TRUE(engine.routines().IsRunning(id));
    engine.Step(Frame);
    EXPECT_EQ(log, (HookLog{"before@0", "after@1"}));
    EXPECT_FALSE(engine.routines().IsRunning(id));
    EXPECT_EQ(engine.routines().count(), 0u);

    // A routine without a wait is over before StartRoutine returns; so is its instant child.
    log.clear();
    const RoutineId instant = host.StartRoutine(host.IEAwaitInstantChild());
    EXPECT_EQ(log, (HookLog{"parent@1", "child@1", "parent again@1"}));
    EXPECT_FALSE(engine.routines().IsRunning(instant));
}

TEST(RoutineScheduler, WaitSecondsResumesOnTheFrameWhoseScaledTimeReachesTheEnd) {
    struct Case {
        float dt;
        float timeScale;
        double seconds;
        int frames;  // after the frame in which the wait began
        const char* reason;
    };
    const Case cases[] = {
        {1.f / 60.f, 1.f, 3.0, 180, "3 s at 60 fps: 180 frames, not 181"},
        {1.f / 50.f, 1.f, 3.0, 150, "1/50 s in float sums 7e-8 s short of 3 s; still frame 150"},
        {0.1f, 1.f, 0.3, 3, "0.1 s steps"},
        {0.7f, 1.f, 3.0, 5, "an end between frames resumes on the first frame past it"},
        {1.f / 60.f, 0.5f, 1.0, 120, "half speed doubles the frames"},
        {1.f / 60.f, 1.f, 0.0, 1, "no time at all still waits for the next frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        HookLog log;
        Engine engine;
        Host& host = AddHost(engine, log);
        Time::SetTimeScale(c.timeScale);
        engine.Step(c.dt);  // the wait begins in frame 1, after some time has passed
        host.StartRoutine(host.IEWaitSeconds(c.seconds, "done"));
        for (int i = 0; i < c.frames + 3; ++i) engine.Step(c.dt);
        EXPECT_EQ(log, (HookLog{"done@" + std::to_string(1 + c.frames)}));
    }
}

TEST(RoutineScheduler, BackToBackWaitsDoNotDrift) {
    HookLog log;
    Engine engine;
    Host& host = AddHost(engine, log);
    host.StartRoutine(host.IEEverySecond(3));
    for (int i = 0; i < 200; ++i) engine.Step(Frame);
    EXPECT_EQ(log, (HookLog{"second@60", "second@120", "second@180"}));
}

TEST(RoutineScheduler, RealSecondsRunWhileTheGameIsPausedAndScaledSecondsStandStill) {
    HookLog log;
    Engine engine;
    Host& host = AddHost(engine, log);
    Time::SetTimeScale(0.f);
    host.StartRoutine(host.IEWaitRealSeconds(1.0, "real"));
    host.StartRoutine(host.IEWaitSeconds(1.0, "scaled"));
    for (int i = 0; i < 300; ++i) engine.Step(Frame);
    EXPECT_EQ(log, (HookLog{"real@60"}));

    Time::SetTimeScale(1.f);
    for (int i = 0; i < 70; ++i) engine.Step(Frame);
    EXPECT_EQ(log, (HookLog{"real@60", "scaled@360"}));
}

TEST(RoutineScheduler, WaitUntilChecksOncePerFrameAndSkipsATrueCondition) {
    HookLog log;
    Engine engine;
    Host& host = AddHost(engine, log);
    bool flag = false;
    host.StartRoutine(host.IEUntil(flag));
    for (int i = 0; i < 5; ++i) engine.Step(Frame);
    EXPECT_TRUE(log.empty());
    flag = true;
    engine.Step(Frame);
    EXPECT_EQ(log, (HookLog{"flag@6"}));

    log.clear();
    host.StartRoutine(host.IEUntil(flag));
    EXPECT_EQ(log, (HookLog{"flag@6"})) << "an already true condition does not suspend";
}

TEST(RoutineScheduler, AParentResumesInTheFrameItsChildEnds) {
    HookLog log;
    Engine engine;
    Host& host = AddHost(engine, log);
    host.StartRoutine(host.IENested(2));
    host.StartRoutine(host.IEWaitSeconds(1.0, "direct"));
    for (int i = 0; i < 70; ++i) engine.Step(Frame);
    // Nesting a one-second wait in two routines costs no frame against waiting directly.
    EXPECT_EQ(log,
              (HookLog{"enter 2@0", "enter 1@0", "enter 0@0", "leave 0@60", "leave 1@60", "leave 2@60", "direct@60"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST(RoutineScheduler, StopRoutineEndsOneAndStopAllRoutinesEndsTheRestOfThatOwner) {
    HookLog log;
    Engine engine;
    Host& host = AddHost(engine, log);
    Host& other = AddHost(engine, log, "Other");
    int a = 0, b = 0, c = 0;
    const RoutineId idA = host.StartRoutine(host.IECount(a));
    host.StartRoutine(host.IECount(b));
    other.StartRoutine(other.IECount(c));
    engine.Step(Frame);
    engine.Step(Frame);
    EXPECT_EQ(a, 3) << "NextFrame resumes exactly once per frame";

    host.StopRoutine(idA);
    host.StopRoutine(idA);  // stopping a stopped routine is harmless
    engine.Step(Frame);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);

    host.StopAllRoutines();
    engine.Step(Frame);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 5) << "another owner's routine is not touched";
    EXPECT_EQ(engine.routines().count(), 1u);
}

TEST(RoutineScheduler, ARoutineThatStopsItsOwnComponentStopsCleanly) {
    struct Case {
        int waitFrames;
        bool deactivate;
        bool asChild;
        const char* reason;
    };
    const Case cases[] = {
        {0, false, false, "stops everything in its first run, inside StartRoutine"},
        {1, false, false, "stops everything when the scheduler resumes it"},
        {0, false, true, "a child started at once stops its parent before the parent suspends"},
        {1, false, true, "a resumed child stops the parent that waits for it"},
        {0, true, false, "switches its own object off in its first run"},
        {1, true, true, "a resumed child switches the object off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        HookLog log;
        Engine engine;
        Host& host = AddHost(engine, log);
        Host& other = AddHost(engine, log, "Other");
        int sibling = 0, unrelated = 0;
        host.StartRoutine(host.IECount(sibling));
        other.StartRoutine(other.IECount(unrelated));
        engine.Step(Frame);

        Routine stopper = host.IEStopsEverything(c.waitFrames, c.deactivate);
        host.StartRoutine(c.asChild ? host.IEAwait(std::move(stopper)) : std::move(stopper));
        for (int i = 0; i < 5; ++i) engine.Step(Frame);

        EXPECT_EQ(log, (HookLog{"stopped@" + std::to_string(1 + c.waitFrames)}));
        EXPECT_EQ(sibling, 2 + c.waitFrames) << "the owner's other routine stopped with it";
        EXPECT_EQ(unrelated, 7);
        EXPECT_EQ(engine.routines().count(), 1u);
    }
}

TEST(RoutineScheduler, DestroyingTheOwnerEndsItsRoutinesAtTheEndOfTheFrame) {
    HookLog log;
    Engine engine;
    Host& host = AddHost(engine, log);
    Host& part = AddHost(engine, log, "Part");
    SceneObject& partHolder = part.sceneObject();
    int hostTicks = 0, partTicks = 0;
    host.StartRoutine(host.IECount(hostTicks));
    part.StartRoutine(part.IECount(partTicks));

    engine.Destroy(&host.sceneObject());
    engine.Destroy(&part);
    engine.Step(Frame);
    EXPECT_EQ(hostTicks, 2) << "the routine stage of the destroying frame still ran";
    EXPECT_EQ(partTicks, 2);
    EXPECT_EQ(engine.routines().count(), 0u);
    for (int i = 0; i < 3; ++i) engine.Step(Frame);
    EXPECT_EQ(hostTicks, 2);
    EXPECT_EQ(partTicks, 2);
    EXPECT_EQ(engine.FindObject("Part"), &partHolder) << "destroying a component leaves its object";
}

TEST(RoutineScheduler, AnInactiveComponentCannotStartARoutine) {
    std::vector<LogRecord> said;  // outlives the engine that writes to it
    HookLog log;
    Engine engine;
    engine.logger().AttachCapture(&said);
    engine.logger().SetEchoToStderr(false);
    Host& host = AddHost(engine, log);
    host.sceneObject().SetActive(false);
    EXPECT_EQ(host.StartRoutine(host.IEAroundNextFrame()), 0u);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].level, LogLevel::Warning);
    EXPECT_NE(said[0].message.find("'Host'"), std::string::npos) << said[0].message;
}

}  // namespace
}  // namespace horde
