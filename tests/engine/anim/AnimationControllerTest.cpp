/*
 * Drives an AnimationController by hand with small fixed time steps and compares what it reports
 * with exact expected sequences. Each test describes a state graph with
 * AnimationControllerBuilder, builds it into a shared asset, gives that asset to a controller and
 * then alternates parameter changes or Play calls with Advance. State notifications and clip
 * events come back during Advance and are gathered as text, so one comparison checks content and
 * order together. An advance enters a waiting state, moves its clip, fires the events passed and
 * may then take a transition, whose target begins at time 0.
 */
#include "engine/anim/AnimationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationControllerBuilder.h"

namespace horde {
namespace {

// Frame times that are exact in binary, so event and exit times on the 1/8 grid land exactly.
constexpr float Eighth = 0.125f;

/// Writes every notification and event as one line, in the order they happened.
// Never deleted through its listener base (whose destructor is protected for that reason).
class Recorder : public AnimStateListener {  // NOLINT(cppcoreguidelines-virtual-class-destructor)
public:
    // Hands the controller this object's address and a lambda that holds it too, so the recorder
    // must not be copied or moved and has to live as long as the controller is being advanced.
    // Create it before the first Advance, since the default states enter there and their lines
    // would otherwise be missed.
    explicit Recorder(AnimationController& c) {
        c.SetStateListener(this);
        c.SetEventSink([this](std::string_view message, const AnimEventArg&) {
            lines.push_back("event " + std::string(message));
        });
    }
    // The line is stored before the hook runs. A hook may call back into the controller and cause
    // more notifications, and those must land after the one that caused them.
    void OnStateEnter(const StateInfo& s, int layer) override {
        lines.push_back(Line("enter", s, layer));
        if (onEnter) onEnter(s, layer);
    }
    void OnStateExit(const StateInfo& s, int layer) override {
        lines.push_back(Line("exit", s, layer));
        if (onExit) onExit(s, layer);
    }
    // Hands over the lines gathered so far and leaves the list empty, so each check sees just what
    // happened since the previous Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;
    // Optional hooks that let a test change the controller in the middle of an advance. An empty
    // function is skipped, so assigning nullptr switches a hook off again.
    std::function<void(const StateInfo&, int)> onEnter;
    std::function<void(const StateInfo&, int)> onExit;

private:
    // std::to_string prints a float with six decimals, so 3/8 becomes t=0.375000. Comparing such
    // text works because the expected times are exact binary fractions. A state without a mark
    // shows as #-1.
    static std::string Line(const char* what, const StateInfo& s, int layer) {
        return std::string(what) + " L" + std::to_string(layer) + " " + std::string(s.name) + " #" +
               std::to_string(s.mark) + " t=" + std::to_string(s.normalizedTime);
    }
};

// Makes separate Advance calls instead of one long one. The difference matters because an advance
// takes at most one transition: eight frames of 1/8 s can pass through several states where a
// single 1 s advance could not.
void Step(AnimationController& c, int frames, float dt = Eighth) {
    for (int i = 0; i < frames; ++i) c.Advance(dt);
}

// --- Transitions ------------------------------------------------------------------------------

struct TransitionCase {
    // Shown through SCOPED_TRACE when a check fails, which is how a failing row of the table is
    // identified.
    const char* reason;
    bool sourceLoops;
    // Adds the transitions under test to a builder that already holds the parameters and the
    // states A, B and C.
    std::function<void(AnimationControllerBuilder&)> transitions;
    std::function<void(AnimationController&, int frame)> drive;  // before each Advance
    int frames;
    const char* expectedState;
    // Catches what the final state alone would hide: a bounce from B back to A, or A entering
    // itself again, can end in the expected state with the wrong number of enters.
    int expectedEnters;  // including the first enter of A
};

TEST(AnimationController, TransitionsFollowConditionsAndExitTimes) {
    // Wraps an action so that it runs before one frame only. Frames count from 0, so atFrame 6
    // acts before the seventh Advance, the one that brings A to 7/8. The action is captured by
    // copy because the returned lambda is stored in the table and outlives the argument.
    auto set = [](const std::function<void(AnimationController&)>& f, int atFrame = 0) {
        return [f, atFrame](AnimationController& c, int frame) {
            if (frame == atFrame) f(c);
        };
    };
    auto speed = [](float v) { return [v](AnimationController& c) { c.SetFloat("Speed", v); }; };
    auto hp = [](float v) { return [v](AnimationController& c) { c.SetFloat("HP", v); }; };
    auto flag = [](bool v) { return [v](AnimationController& c) { c.SetBool("Flag", v); }; };
    auto go = [](AnimationController& c) { c.SetTrigger("Go"); };
    auto nothing = [](AnimationController&, int) {};

    // Source A is 1 s long, the frame is 1/8 s, so after n frames A's time is n/8.
    const std::vector<TransitionCase> cases = {
        {"float above the threshold passes", false, [](auto& b) { b.Transition("A", "B").IfGreater("Speed", 0.5f); },
         set(speed(0.6f)), 1, "B", 2},
        {"Greater is strict", false, [](auto& b) { b.Transition("A", "B").IfGreater("Speed", 0.5f); }, set(speed(0.5f)),
         3, "A", 1},
        {"float below the threshold passes", false, [](auto& b) { b.Transition("A", "B").IfLess("HP", 0.01f); },
         set(hp(0.f)), 1, "B", 2},
        {"HP keeps its default of 100, so Less stays shut", false,
         [](auto& b) { b.Transition("A", "B").IfLess("HP", 0.01f); }, nothing, 3, "A", 1},
        {"bool set passes IfTrue", false, [](auto& b) { b.Transition("A", "B").IfTrue("Flag"); }, set(flag(true), 2), 3,
         "B", 2},
        {"bool left at its default false passes IfFalse at once", false,
         [](auto& b) { b.Transition("A", "B").IfFalse("Flag"); }, nothing, 1, "B", 2},
        {"every condition must hold", false,
         [](auto& b) { b.Transition("A", "B").IfGreater("Speed", 0.5f).IfTrue("Flag"); }, set(speed(1.f)), 3, "A", 1},
        {"exit time not reached yet (t = 5/8 < 0.75)", false, [](auto& b) { b.Transition("A", "B").ExitTime(0.75f); },
         nothing, 5, "A", 1},
        {"exit time reached exactly (t = 6/8)", false, [](auto& b) { b.Transition("A", "B").ExitTime(0.75f); }, nothing,
         6, "B", 2},
        {"conditions wait for the exit time (set at once, t = 3/8 < 0.5)", false,
         [](auto& b) { b.Transition("A", "B").ExitTime(0.5f).IfTrue("Flag"); }, set(flag(true)), 3, "A", 1},
        {"conditions met after the exit time still pass", false,
         [](auto& b) { b.Transition("A", "B").ExitTime(0.5f).IfTrue("Flag"); }, set(flag(true), 6), 7, "B", 2},
        {"exit time 1 on a loop waits for the first loop to end", true,
         [](auto& b) { b.Transition("A", "B").ExitTime(1.f); }, nothing, 7, "A", 1},
        {"exit time 1 on a loop fires at its end", true, [](auto& b) { b.Transition("A", "B").ExitTime(1.f); }, nothing,
         8, "B", 2},
        {"exit time below 1 on a loop recurs: condition met early in loop 2 waits for 1.875", true,
         [](auto& b) { b.Transition("A", "B").ExitTime(0.875f).IfTrue("Flag"); }, set(flag(true), 9), 14, "A", 1},
        {"... and passes when loop 2 reaches its exit time", true,
         [](auto& b) { b.Transition("A", "B").ExitTime(0.875f).IfTrue("Flag"); }, set(flag(true), 9), 15, "B", 2},
        {"a loop stays open from its exit time to the loop's end (condition met at 7/8)", true,
         [](auto& b) { b.Transition("A", "B").ExitTime(0.75f).IfTrue("Flag"); }, set(flag(true), 6), 7, "B", 2},
        {"a frame that steps over a loop's tail (7/8 to 1 jumps 0.9) still counts", true,
         [](auto& b) { b.Transition("A", "B").ExitTime(0.9f); }, nothing, 8, "B", 2},
        {"a trigger fires one transition and is used up (B back to A needs it again)", false,
         [](auto& b) {
             // Both directions wait for the same trigger. Go is set once before the first frame,
             // which moves A to B and consumes it, so the three remaining frames find it unset and
             // B stays.
             b.Transition("A", "B").IfTrigger("Go");
             b.Transition("B", "A").IfTrigger("Go");
         },
         set(go), 4, "B", 2},
        {"any-state transitions are tried before the state's own", false,
         [](auto& b) {
             // Declared ahead of the any-state transition and open in the same frame, so ending in
             // B shows that the order of declaration does not decide between the two kinds.
             b.Transition("A", "C").IfTrue("Flag");
             b.AnyStateTransition("B").IfTrue("Flag");
         },
         set(flag(true)), 1, "B", 2},
        {"an any-state transition does not re-enter the state it leads to", false,
         [](auto& b) { b.AnyStateTransition("A").IfTrue("Flag"); }, set(flag(true)), 4, "A", 1},
        {"... unless it may transition to itself (then every frame)", false,
         [](auto& b) { b.AnyStateTransition("A").IfTrue("Flag").CanTransitionToSelf(); }, set(flag(true)), 4, "A", 5},
        {"only one transition per advance: A to B to C takes two frames", false,
         [](auto& b) {
             // Both conditions hold from the first frame, so stopping in B after one advance can
             // only come from the limit of one transition.
             b.Transition("A", "B").IfTrue("Flag");
             b.Transition("B", "C").IfTrue("Flag");
         },
         set(flag(true)), 1, "B", 2},
    };

    // Each row gets its own builder, controller and recorder, so no parameter value or used
    // trigger leaks from one row into the next.
    for (const TransitionCase& tc : cases) {
        SCOPED_TRACE(tc.reason);
        AnimationControllerBuilder b("Cases");
        b.Float("Speed").Float("HP", 100.f).Bool("Flag").Trigger("Go");
        b.Layer("Base");
        // A is declared first in its layer, which makes it the default state that the first
        // Advance enters.
        b.State("A", "a", 1.f).Loop(tc.sourceLoops);
        b.State("B", "b", 1.f);
        b.State("C", "c", 1.f);
        tc.transitions(b);
        AnimationController c(b.Build());
        Recorder rec(c);
        for (int frame = 0; frame < tc.frames; ++frame) {
            // Parameters change before the advance, so the same frame's transition check already
            // sees them: a flag set at frame 2 lets A leave during the third Advance.
            tc.drive(c, frame);
            c.Advance(Eighth);
        }
        EXPECT_EQ(c.currentState().name, tc.expectedState);
        int enters = 0;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. The resulting bool adds 0 or 1.
        for (const std::string& line : rec.lines) enters += line.rfind("enter", 0) == 0;
        EXPECT_EQ(enters, tc.expectedEnters);
    }
}

// --- Clip events ------------------------------------------------------------------------------

std::shared_ptr<const AnimationControllerAsset> WalkController() {
    AnimationControllerBuilder b("Walk");
    // The events are declared from last to first on purpose. Tests that see them fire as start,
    // mid, late, end therefore also prove that firing order follows time and not declaration.
    b.State("Walk", "walk", 1.f).Loop().Event(1.f, "end").Event(0.99f, "late").Event(0.5f, "mid").Event(0.f, "start");
    return b.Build();
}

TEST(AnimationController, LoopEventsFireOncePerLoopInTimeOrderAcrossTheWrap) {
    AnimationController c(WalkController());
    std::vector<std::string> fired;
    c.SetEventSink([&](std::string_view m, const AnimEventArg&) {
        // Reads the controller from inside the sink, while the advance is still running. The
        // clip's time has already moved by then, which is why the event at 0.99 is listed with
        // 1.000000.
        fired.push_back(std::to_string(c.currentState().normalizedTime) + " " + std::string(m));
    });
    Step(c, 20);  // 2.5 s of a 1 s loop
    // The normalized time shown is the end of the advance that fired the event. At each wrap
    // the clip's last events come before the next loop's first.
    // clang-format off
    const std::vector<std::string> expected = {
        "0.000000 start",  // on entering
        "0.500000 mid",
        "1.000000 late", "1.000000 end", "1.000000 start",  // first wrap
        "1.500000 mid",
        "2.000000 late", "2.000000 end", "2.000000 start",  // second wrap
        "2.500000 mid",
    };
    // clang-format on
    EXPECT_EQ(fired, expected);
}

// Feeds the same clip with different step lengths and expects the identical list of messages. In
// 2.3 s there are two full loops of four events and the start of the third loop, while the next
// mid at 2.5 s is still ahead.
TEST(AnimationController, EventSequenceDoesNotDependOnHowTimeIsSliced) {
    auto run = [](const std::vector<float>& steps) {
        AnimationController c(WalkController());
        std::vector<std::string> fired;
        c.SetEventSink([&](std::string_view m, const AnimEventArg&) { fired.emplace_back(m); });
        for (float dt : steps) c.Advance(dt);
        return fired;
    };
    // Each slicing covers about 2.3 s, well away from any event, so rounding cannot move one
    // across the end of the run.
    const std::vector<std::string> expected = {"start", "mid", "late", "end", "start", "mid", "late", "end", "start"};
    // 138 steps of 1/60 s make 2.3 s. The steps are not exact in binary, so this run also covers
    // times that drift slightly around the event positions.
    std::vector<float> sixtieths(138, 1.f / 60.f);
    std::vector<float> ragged;
    // One round is 0.59 s, so four rounds reach 2.36 s. The last step of the second round goes
    // from 0.85 to 1.18 and has to deliver late, end and the next start within one advance.
    for (int i = 0; i < 4; ++i) ragged.insert(ragged.end(), {0.01f, 0.2f, 0.05f, 0.33f});
    EXPECT_EQ(run(sixtieths), expected) << "60 frames a second";
    EXPECT_EQ(run(ragged), expected) << "uneven frames, some straddling a wrap";
    EXPECT_EQ(run({2.3f}), expected) << "one huge frame crossing two wraps";
    // A zero step leaves the clip where it is. The event at time 0 must not fire a second time
    // when the following frame sets out from that same position.
    EXPECT_EQ(run({0.f, 2.3f, 0.f}), expected) << "zero frames add nothing";
}

// Shows that an event on the very end of a clip that does not loop fires once, although the state
// stays current and its time runs far beyond 1.
TEST(AnimationController, OneShotClipFiresEachEventOnceAndNothingPastItsEnd) {
    AnimationControllerBuilder b("Bite");
    b.Bool("Bite");
    b.State("Stand", "idle", 1.f).Loop();
    b.State("Bite", "bite", 2.f)
        .Event(0.f, "SendEventToTarget", AnimEventArg::String("OnBiteBegin"))
        .EventAtSeconds(0.5f, "SendEventToTarget", AnimEventArg::String("OnBiteStart"))
        .Event(1.f, "SendEventToTarget", AnimEventArg::String("OnBiteEnd"));
    // Stand's clip loops and the condition is the only gate, so Bite begins in the first advance
    // after the parameter is set, wherever Stand happens to be.
    b.Transition("Stand", "Bite").IfTrue("Bite");
    AnimationController c(b.Build());
    std::vector<std::string> fired;
    c.SetEventSink([&](std::string_view m, const AnimEventArg& arg) {
        fired.push_back(std::string(m) + "(" + std::string(arg.stringParameter()) + ") at " +
                        std::to_string(c.currentState().normalizedTime));
    });

    Step(c, 2);
    c.SetBool("Bite", true);
    Step(c, 1);   // enters Bite at time 0
    // The transition's own advance leaves Bite at 0, so these 40 frames alone make its time: 40 x
    // 1/8 s / 2 s = 2.5. The end event falls on the sixteenth of them.
    Step(c, 40);  // 5 s in a 2 s clip that does not loop
    const std::vector<std::string> expected = {
        "SendEventToTarget(OnBiteBegin) at 0.000000",  // time-0 event, on the transition's enter
        "SendEventToTarget(OnBiteStart) at 0.250000",  // 0.5 s of 2 s
        "SendEventToTarget(OnBiteEnd) at 1.000000",
    };
    EXPECT_EQ(fired, expected);
    // Time is counted in clip lengths and is not held at 1 for a clip that does not loop, so code
    // reading it has to expect larger values.
    EXPECT_FLOAT_EQ(c.currentState().normalizedTime, 2.5f) << "time keeps growing past the end";
}

// --- Notifications ----------------------------------------------------------------------------

TEST(AnimationController, EnterAndExitCarryTheStatesOwnMarkAndLayer) {
    // Both layers have a state called Rise, with different clips and exit times. The notifications
    // tell them apart by the layer index, since name and mark are the same.
    AnimationControllerBuilder b("Marks");
    b.Bool("Hit");
    b.Layer("Base");
    b.State("Rise", "rise", 1.f).Mark(6);
    b.State("Stand", "idle", 1.f).Loop().Mark(0);
    b.State("Flinch", "flinch", 1.f);  // unmarked
    b.Transition("Rise", "Stand").ExitTime(1.f);
    b.Transition("Stand", "Flinch").IfTrue("Hit");
    b.Layer("Upper", 0.5f);
    b.State("Rise", "rise_upper", 1.f).Mark(6);
    b.State("Idle", "idle_upper", 1.f).Loop();
    // Reached after four frames while the Base layer's Rise runs on to its eighth, so one layer's
    // transition must leave the other layer alone.
    b.Transition("Rise", "Idle").ExitTime(0.5f);
    AnimationController c(b.Build());
    Recorder rec(c);

    EXPECT_TRUE(rec.lines.empty()) << "nothing is entered before the first advance";
    // Eight frames bring Base's Rise to exactly 1, so it leaves in the last of them and Stand is
    // still at 0 when Hit is set.
    Step(c, 8);
    c.SetBool("Hit", true);
    Step(c, 1);
    // clang-format off
    const std::vector<std::string> expected = {
        "enter L0 Rise #6 t=0.000000",  // default states enter on the first advance, by layer
        "enter L1 Rise #6 t=0.000000",
        "exit L1 Rise #6 t=0.500000",  // layer 1 leaves at its own exit time
        "enter L1 Idle #-1 t=0.000000",
        "exit L0 Rise #6 t=1.000000",
        "enter L0 Stand #0 t=0.000000",
        "exit L0 Stand #0 t=0.125000",  // Stand's own mark although Flinch has none
        "enter L0 Flinch #-1 t=0.000000",
    };
    // clang-format on
    EXPECT_EQ(rec.lines, expected);
}

// One controller goes through three phases, each starting where the last one ended: a parameter
// set from an exit, a Play from an exit and a Rebind from an enter. Reordering them changes the
// states and parameter values that the later phases depend on.
TEST(AnimationController, ListenerParametersAndPlaysTakeEffectInOrder) {
    // The game's shape: leaving Rise sets HasRisen, which the next state waits for.
    AnimationControllerBuilder b("Rising");
    b.Bool("HasRisen").Bool("Flag");
    b.State("Rise", "rise", 1.f).Mark(6);
    b.State("Stand", "idle", 1.f).Loop().Mark(0).Event(0.f, "stand-begin").Event(0.5f, "stand-mid");
    b.State("Walk", "walk", 1.f).Loop().Mark(1);
    b.State("Other", "other", 1.f);
    b.Transition("Rise", "Stand").ExitTime(1.f);
    b.Transition("Stand", "Walk").IfTrue("HasRisen");
    b.Transition("Walk", "Other").IfTrue("Flag");
    AnimationController c(b.Build());
    Recorder rec(c);
    // Runs inside the eighth advance, between Rise's exit and Stand's enter. Although HasRisen is
    // then true before Stand begins, Stand cannot leave in that advance because its one transition
    // is already spent.
    rec.onExit = [&](const StateInfo& s, int) {
        if (s.mark == 6) c.SetBool("HasRisen", true);
    };
    Step(c, 8);
    Step(c, 1);
    EXPECT_EQ(c.currentState().name, "Walk") << "HasRisen set by the exit was seen next frame";

    // A Play from an exit notification wins over the transition that caused the exit: the
    // transition's target is never entered, and the played state enters at the next advance.
    rec.Take();
    rec.onExit = [&](const StateInfo& s, int) {
        if (s.name == "Walk") c.Play("Rise");
    };
    // Opens the way from Walk to Other, so the next advance starts that transition and notifies
    // Walk's exit, where the hook plays Rise instead.
    c.SetBool("Flag", true);
    Step(c, 1);
    EXPECT_EQ(rec.Take(), std::vector<std::string>{"exit L0 Walk #1 t=0.125000"});
    // The played state is already reported as current, although its enter notification comes with
    // the next advance.
    EXPECT_EQ(c.currentState().name, "Rise");
    // Without the hook nothing writes HasRisen any more. It is still true from the first phase, so
    // finding it false at the end shows that the rebind reset it.
    rec.onExit = nullptr;
    Step(c, 1);
    EXPECT_EQ(rec.Take(), std::vector<std::string>{"enter L0 Rise #6 t=0.000000"});

    // A Rebind from an event stops the advance: the events after it do not fire.
    rec.onEnter = [&](const StateInfo& s, int) {
        if (s.name == "Stand") c.Rebind();
    };
    // The advance that entered Rise also moved it to 1/8, so seven more bring it to 1. In the last
    // one Stand enters and the hook rebinds before Stand's time-0 event can fire.
    Step(c, 7);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"exit L0 Rise #6 t=1.000000", "enter L0 Stand #0 t=0.000000"}))
        << "no stand-begin event: the rebind came first";
    EXPECT_EQ(c.currentState().name, "Rise");
    EXPECT_FALSE(c.GetBool("HasRisen")) << "rebinding restores the defaults";
}

// --- Play and Rebind --------------------------------------------------------------------------

std::shared_ptr<const AnimationControllerAsset> ZombieLike() {
    AnimationControllerBuilder b("ZombieLike");
    // Attack is the name of both a parameter and a state. The two are looked up separately, so the
    // transition below can use both.
    b.Float("HP", 100.f).Bool("Attack");
    b.Layer("Base");
    b.State("Stand", "idle", 1.f).Loop().Mark(0);
    b.State("Rise", "rise", 2.f).Mark(6).Event(0.f, "rise-begin");
    b.State("Attack", "attack", 1.f).Loop().Mark(2);
    b.Transition("Stand", "Attack").IfTrue("Attack");
    b.Layer("Upper");
    b.State("Idle", "idle_upper", 1.f).Loop();
    // Gives the second layer a Rise of its own, so a Play by name can succeed on either layer,
    // while Attack exists on the first one only.
    b.State("Rise", "rise_upper", 2.f).Mark(6);
    return b.Build();
}

// A Play made before anything has been entered takes the place of the default state on its layer.
// Each layer is then finished in turn: layer 0 enters and fires its time-0 event before layer 1
// enters.
TEST(AnimationController, PlayBeforeTheFirstAdvanceReplacesTheDefaultState) {
    AnimationController c(ZombieLike());
    Recorder rec(c);
    EXPECT_TRUE(c.Play("Rise", 0));
    EXPECT_TRUE(c.Play("Rise", 1));
    EXPECT_EQ(c.currentState(0).name, "Rise") << "reads the played state before it is entered";
    Step(c, 1);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"enter L0 Rise #6 t=0.000000", "event rise-begin",
                                                    "enter L1 Rise #6 t=0.000000"}))
        << "no enter or exit of the default states, which were never entered";
}

TEST(AnimationController, PlayJumpsToTheStateAtTimeZeroAndRestartsTheCurrentOne) {
    AnimationController c(ZombieLike());
    Recorder rec(c);
    Step(c, 3);
    rec.Take();

    // Play without a layer acts on layer 0; the log below has no line for layer 1. The new state
    // reads time 0 straight away and stays there until the next advance.
    EXPECT_TRUE(c.Play("Rise"));
    EXPECT_FLOAT_EQ(c.currentState().normalizedTime, 0.f);
    Step(c, 2);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"exit L0 Stand #0 t=0.375000", "enter L0 Rise #6 t=0.000000",
                                                    "event rise-begin"}));
    EXPECT_FLOAT_EQ(c.currentState().normalizedTime, 0.125f) << "2 frames of 1/8 s in 2 s";

    // Playing the current state counts as leaving and entering it, so listeners get both
    // notifications and the event at time 0 fires again.
    EXPECT_TRUE(c.Play("Rise")) << "playing the current state restarts it";
    Step(c, 1);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"exit L0 Rise #6 t=0.125000", "enter L0 Rise #6 t=0.000000",
                                                    "event rise-begin"}));

    EXPECT_FALSE(c.Play("Nope")) << "unknown state";
    EXPECT_FALSE(c.Play("Rise", 2)) << "a controller with two layers has no layer 2";
    EXPECT_FALSE(c.Play("Attack", 1)) << "states belong to their layer";
    // The refused calls must leave no request behind. If one had, this advance would report an
    // exit or an enter; instead Rise simply moves on from 1/16 to 1/8.
    Step(c, 1);
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(c.currentState(0).name, "Rise");
}

TEST(AnimationController, RebindRestoresDefaultsAndReentersDefaultStatesSilently) {
    AnimationController c(ZombieLike());
    Recorder rec(c);
    c.SetFloat("HP", 3.f);
    c.SetBool("Attack", true);
    // The first of these frames already moves Stand to Attack, so the rebind below happens while a
    // state other than the default is running.
    Step(c, 3);
    EXPECT_EQ(c.currentState(0).name, "Attack");
    rec.Take();

    // Resets parameters and states at once but defers the enter notifications to the next advance.
    // With Attack back at false, Stand then stays current instead of moving on again.
    c.Rebind();
    EXPECT_FLOAT_EQ(c.GetFloat("HP"), 100.f);
    EXPECT_FALSE(c.GetBool("Attack"));
    EXPECT_EQ(c.currentState(0).name, "Stand");
    EXPECT_TRUE(rec.lines.empty()) << "rebinding notifies nothing by itself";
    Step(c, 1);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"enter L0 Stand #0 t=0.000000", "enter L1 Idle #-1 t=0.000000"}))
        << "the states left behind get no exit";
}

TEST(AnimationController, SwappingTheAssetStartsAfreshButTheSameAssetChangesNothing) {
    const auto zombie = ZombieLike();
    AnimationController c(zombie);
    Step(c, 3);
    c.SetFloat("HP", 7.f);
    // Setting the asset the controller already has keeps its parameters and its time, so a caller
    // may repeat the call without restarting the animation.
    c.SetAsset(zombie);
    EXPECT_FLOAT_EQ(c.GetFloat("HP"), 7.f);
    EXPECT_FLOAT_EQ(c.currentState().normalizedTime, 0.375f);

    c.SetAsset(WalkController());
    EXPECT_FALSE(c.SetFloat("HP", 1.f)) << "the new controller has no HP";
    EXPECT_FLOAT_EQ(c.GetFloat("HP"), 0.f);
    // WalkController adds its state without calling Layer first, and the builder still gives it
    // one layer.
    EXPECT_EQ(c.layerCount(), 1);
    EXPECT_EQ(c.currentState().name, "Walk");

    // A null asset is a legal way to empty the controller. Play then reports failure, the current
    // state is invalid, and code reading it has to check valid() first.
    c.SetAsset(nullptr);
    EXPECT_FALSE(c.Play("Walk"));
    EXPECT_FALSE(c.currentState().valid());
    c.Advance(Eighth);  // a controller without an asset stands still
}

// --- Speed ------------------------------------------------------------------------------------

TEST(AnimationController, SpeedParameterScalesTimeAndEvents) {
    struct Case {
        const char* reason;
        float multiplier;
        float expectedTime;  // after 1 s of a 2 s clip at state speed 2
        int expectedMidEvents;
    };
    const std::vector<Case> cases = {
        {"half speed: 2 x 0.5 x 1 s / 2 s", 0.5f, 0.5f, 1},
        {"zero holds the clip at its start", 0.f, 0.f, 0},
        {"negative plays as zero rather than backwards", -1.f, 0.f, 0},
        {"one and a half: past the first loop", 1.5f, 1.5f, 2},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.reason);
        AnimationControllerBuilder b("Speed");
        b.Float("AnimSpeedRise", 1.f);
        b.State("Rise", "rise", 2.f).Loop().Speed(2.f).SpeedParameter("AnimSpeedRise").Event(0.5f, "mid");
        AnimationController c(b.Build());
        int mids = 0;
        c.SetEventSink([&](std::string_view, const AnimEventArg&) { ++mids; });
        c.SetFloat("AnimSpeedRise", tc.multiplier);
        // With multiplier 1.5 each frame adds 0.1875 and the eighth lands on 1.5. That is exactly
        // the second loop's mid event, and it counts because an event at the end of a step belongs
        // to that step.
        Step(c, 8);
        EXPECT_FLOAT_EQ(c.currentState().normalizedTime, tc.expectedTime);
        EXPECT_EQ(mids, tc.expectedMidEvents);
    }
}

// --- Parameters -------------------------------------------------------------------------------

TEST(AnimationController, ParametersByNameAndByIdAreTheSameSlot) {
    // An id made from the name at compile time. Writing through the id and reading through the
    // string below shows that both reach one value.
    static constexpr AnimParamId CurrentVelocity{"CurrentVelocity"};
    AnimationControllerBuilder b("Params");
    b.Float("CurrentVelocity").Bool("IsWalking", true).Trigger("Roar");
    b.State("Stand", "idle", 1.f).Loop();
    AnimationController c(b.Build());

    EXPECT_TRUE(c.SetFloat(CurrentVelocity, 2.5f));
    EXPECT_FLOAT_EQ(c.GetFloat("CurrentVelocity"), 2.5f);
    EXPECT_TRUE(c.GetBool("IsWalking")) << "declared default";
    EXPECT_TRUE(c.SetTrigger("Roar"));
    // Reading a trigger through GetBool does not use it up; here ResetTrigger clears it, and
    // elsewhere a transition that takes it does.
    EXPECT_TRUE(c.GetBool("Roar")) << "a set trigger reads true";
    EXPECT_TRUE(c.ResetTrigger("Roar"));
    EXPECT_FALSE(c.GetBool("Roar"));
    // A missing parameter is a quiet false, so one piece of code can drive controllers with
    // different parameter sets. A parameter of another type is treated as a programming error and
    // stops the process.
    EXPECT_FALSE(c.SetFloat("SpeedMultiplier", 1.f)) << "absent parameters are skipped";
    EXPECT_FALSE(c.HasParameter(AnimParamId("SpeedMultiplier")));
}

// The DeathTest suffix makes GoogleTest run this suite ahead of the others. The failing call runs
// in a child process, and its error output has to match the given text.
TEST(AnimationControllerDeathTest, UsingAParameterAsTheWrongTypeStops) {
    AnimationControllerBuilder b("Params");
    b.Float("Bite");
    b.State("Stand", "idle", 1.f);
    AnimationController c(b.Build());
    EXPECT_DEATH(c.SetBool("Bite", true), "SetBool on a float parameter");
}

}  // namespace
}  // namespace horde
