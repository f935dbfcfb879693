/*
 * Checks that animation controllers can be written in code or in JSON, and that broken ones are
 * refused with an error that names the problem. Two tests run tables of faulty input through
 * TryBuild and FromJson and look for a telling piece of the error text. The others build sound
 * controllers: one checks how names, events and the default state are resolved, and one plays the
 * same controller from both sources through a fixed script and compares the logs line by line.
 */
#include "engine/anim/AnimationControllerBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"

namespace horde {
namespace {

// Each case should break one rule and keep the others, so that the expected error is the one
// reported; a new case needs the same care.
TEST(AnimationControllerBuilder, RejectsControllersThatCannotPlayAndSaysWhy) {
    struct Case {
        const char* reason;
        std::function<void(AnimationControllerBuilder&)> write;
        const char* expectedInError;
    };
    const std::vector<Case> cases = {
        {"nothing to play", [](auto&) {}, "has no layer"},
        {"an empty layer", [](auto& b) { b.Layer("Base"); }, "layer 'Base': it has no state"},
        {"two states of one name",
         [](auto& b) {
             // The clips differ, so the shared state name is the only clash.
             b.State("Stand", "idle", 1.f);
             b.State("Stand", "idle2", 1.f);
         },
         "state 'Stand' is declared twice"},
        {"a clip without length", [](auto& b) { b.State("Stand", "idle", 0.f); }, "clip length must be a positive"},
        {"a misspelt transition target",
         [](auto& b) {
             b.State("Rise", "rise", 1.f);
             // The exit time makes the transition itself valid, which leaves the misspelt target
             // as the only fault.
             b.Transition("Rise", "Stnd").ExitTime(1.f);
         },
         "to 'Stnd': the target is not a state of this layer"},
        {"a transition that would fire every frame",
         [](auto& b) {
             // Both states are sound and the target exists, so what remains wrong is that nothing
             // holds the transition back.
             b.State("A", "a", 1.f);
             b.State("B", "b", 1.f);
             b.Transition("A", "B");
         },
         "without a condition or an exit time"},
        {"a float test on a bool",
         [](auto& b) {
             // The parameter is declared, so the error must come from its type and not from a
             // missing name.
             b.Bool("Bite");
             b.State("A", "a", 1.f);
             b.State("B", "b", 1.f);
             b.Transition("A", "B").IfGreater("Bite", 0.5f);
         },
         "needs a float parameter, but it is a bool"},
        {"an undeclared condition parameter",
         [](auto& b) {
             b.State("A", "a", 1.f);
             b.AnyStateTransition("A").IfTrue("HasRisen");
         },
         "from any state to 'A': condition parameter 'HasRisen' is not declared"},
        {"an event after the end of its clip",
         [](auto& b) { b.State("Bite", "bite", 2.f).EventAtSeconds(2.5f, "OnBiteEnd"); },
         "event 'OnBiteEnd' lies outside the clip"},
        {"a speed parameter that is a bool",
         [](auto& b) {
             b.Bool("AnimSpeedMove");
             b.State("Move", "walk", 1.f).SpeedParameter("AnimSpeedMove");
         },
         "speed parameter 'AnimSpeedMove' must be a declared float"},
        {"a parameter declared twice", [](auto& b) { b.Float("HP").Float("HP"); }, "parameter 'HP' is declared twice"},
        {"a default state that is not there",
         [](auto& b) {
             b.State("Stand", "idle", 1.f);
             b.DefaultState("Rise");
         },
         "default state 'Rise' is not one of its states"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.reason);
        AnimationControllerBuilder b("Broken");
        tc.write(b);
        // The faulty calls above go through without reporting anything here; the error is read
        // from the result of the build.
        auto result = b.TryBuild();
        ASSERT_FALSE(result.ok());
        // Two separate checks: the controller's name, which tells which one failed, and the reason
        // itself.
        EXPECT_NE(result.error().find("Animation controller 'Broken': "), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(tc.expectedInError), std::string::npos) << result.error();
    }
}

TEST(AnimationControllerBuilder, ResolvesNamesWrittenInAnyOrderAndSortsEvents) {
    enum class Mark { Stand = 0, Rise = 6 };
    AnimationControllerBuilder b("Order");
    b.Bool("HasRisen");
    // Names a source and a target not yet written, so they can't be looked up at this point
    // without failing.
    b.Transition("Rise", "Stand").IfTrue("HasRisen");  // before either state exists
    b.State("Stand", "idle", 1.f).Loop().Mark(Mark::Stand);
    // Event takes a fraction of the clip and EventAtSeconds takes seconds, so the written order b,
    // a, c has the times 0.75, 0.25, 0.75. Sorting must move a to the front and leave b before c.
    b.State("Rise", "rise", 2.f).Mark(Mark::Rise).Event(0.75f, "b").EventAtSeconds(0.5f, "a").Event(0.75f, "c");
    b.DefaultState("Rise");
    const auto asset = b.Build();

    const auto& layer = asset->layers().at(0);
    EXPECT_EQ(layer.name, "Base") << "a state written before any layer opens the base layer";
    EXPECT_EQ(layer.defaultState, asset->FindState(0, "Rise"));
    // The default state is kept as an index into the layer's states, not as a name.
    const auto& rise = layer.states.at(static_cast<std::size_t>(layer.defaultState));
    EXPECT_EQ(rise.mark, 6);
    ASSERT_EQ(rise.events.size(), 3u);
    EXPECT_EQ(rise.events[0].message, "a") << "0.5 s of 2 s is 0.25";
    EXPECT_EQ(rise.events[1].message, "b") << "equal times keep their written order";
    EXPECT_EQ(rise.events[2].message, "c");
    ASSERT_EQ(rise.transitions.size(), 1u);
    // The transition's target has become an index as well, the same one that FindState gives for
    // the name.
    EXPECT_EQ(rise.transitions[0].to, asset->FindState(0, "Stand"));
}

// The same controller written in code and in JSON must play identically.
std::shared_ptr<const AnimationControllerAsset> HumanInCode() {
    // Must match HumanJson entry by entry; a change to one needs the same change in the other.
    // What both leave out, such as the default of CurrentVelocity or the loop flag of Bitten,
    // checks that the two ways of writing share their defaults.
    AnimationControllerBuilder b("Human");
    b.Float("HP", 100.f).Float("CurrentVelocity").Bool("BeBiten").Trigger("Scream");
    b.Layer("Base");
    b.State("Idle", "idle", 1.f).Loop().Mark(0);
    b.State("Walk", "walk", 0.5f)
        .Loop()
        .Mark(1)
        .SpeedParameter("CurrentVelocity")
        .Event(0.5f, "Footstep", AnimEventArg::Int(2));
    b.State("Bitten", "bitten", 1.f).Mark(4).Event(0.f, "Scream", AnimEventArg::Float(0.5f));
    // Set in seconds here and with the key "seconds" in the JSON, while the other events use a
    // fraction of the clip. The three argument kinds, int, float and string, each occur once.
    b.State("Die", "die", 1.f).Mark(3).EventAtSeconds(0.25f, "Fall", AnimEventArg::String("x"));
    b.State("Dead", "dead", 1.f).Loop();
    b.Transition("Idle", "Walk").IfGreater("CurrentVelocity", 0.1f);
    b.Transition("Walk", "Idle").IfLess("CurrentVelocity", 0.1f);
    b.AnyStateTransition("Bitten").IfTrue("BeBiten");
    b.Transition("Bitten", "Die").IfLess("HP", 0.01f).ExitTime(0.5f);
    b.Transition("Die", "Dead").ExitTime(1.f);
    b.Transition("Dead", "Idle").IfTrigger("Scream");
    return b.Build();
}

// In this format "time" is a fraction of the clip and "seconds" is a time within it. An event's
// argument kind follows from the key used: "int", "float" or "string".
constexpr const char* HumanJson = R"({
  "name": "Human",
  "parameters": [
    {"name": "HP", "type": "float", "default": 100},
    {"name": "CurrentVelocity", "type": "float"},
    {"name": "BeBiten", "type": "bool"},
    {"name": "Scream", "type": "trigger"}
  ],
  "layers": [{
    "name": "Base",
    "states": [
      {"name": "Idle", "clip": "idle", "length": 1, "loop": true, "mark": 0},
      {"name": "Walk", "clip": "walk", "length": 0.5, "loop": true, "mark": 1,
       "speedParameter": "CurrentVelocity",
       "events": [{"time": 0.5, "message": "Footstep", "int": 2}]},
      {"name": "Bitten", "clip": "bitten", "length": 1, "mark": 4,
       "events": [{"time": 0, "message": "Scream", "float": 0.5}]},
      {"name": "Die", "clip": "die", "length": 1, "mark": 3,
       "events": [{"seconds": 0.25, "message": "Fall", "string": "x"}]},
      {"name": "Dead", "clip": "dead", "length": 1, "loop": true}
    ],
    "transitions": [
      {"from": "Idle", "to": "Walk",
       "conditions": [{"parameter": "CurrentVelocity", "op": "greater", "threshold": 0.1}]},
      {"from": "Walk", "to": "Idle",
       "conditions": [{"parameter": "CurrentVelocity", "op": "less", "threshold": 0.1}]},
      {"anyState": true, "to": "Bitten",
       "conditions": [{"parameter": "BeBiten", "op": "true"}]},
      {"from": "Bitten", "to": "Die", "exitTime": 0.5,
       "conditions": [{"parameter": "HP", "op": "less", "threshold": 0.01}]},
      {"from": "Die", "to": "Dead", "exitTime": 1},
      {"from": "Dead", "to": "Idle", "conditions": [{"parameter": "Scream", "op": "trigger"}]}
    ]
  }]
})";

std::vector<std::string> PlayHuman(std::shared_ptr<const AnimationControllerAsset> asset) {
    // Lives on the stack and is never deleted through its listener base, which is why the base
    // keeps its destructor protected and non-virtual.
    struct Log : AnimStateListener {  // NOLINT(cppcoreguidelines-virtual-class-destructor)
        std::vector<std::string> lines;
        void OnStateEnter(const StateInfo& s, int) override {
            lines.push_back("enter " + std::string(s.name) + " " + std::to_string(s.mark));
        }
        void OnStateExit(const StateInfo& s, int) override {
            // The time goes into the log with six decimals, so the comparison also catches a state
            // left at a different moment, not just a different order of states.
            lines.push_back("exit " + std::string(s.name) + " " + std::to_string(s.normalizedTime));
        }
    } log;
    // Declared after the log, so it is destroyed first and never holds a listener or a sink whose
    // log is gone.
    AnimationController c(std::move(asset));
    c.SetStateListener(&log);
    // Writes all three argument values whatever the event carries, so an argument that arrived as
    // the wrong kind would change the line.
    c.SetEventSink([&](std::string_view m, const AnimEventArg& a) {
        log.lines.push_back(std::string(m) + " " + std::to_string(a.floatParameter()) + " " +
                            std::to_string(a.intParameter()) + " " + std::string(a.stringParameter()));
    });
    // Four seconds at 30 frames a second. Walking starts at frame 5 and stops at 30, and the bite
    // comes at 40. With HP at 0 from frame 45, Bitten gives way to Die once half its one-second
    // clip has played, near frame 55, and Dead follows about 30 frames later.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 5) c.SetFloat("CurrentVelocity", 1.5f);
        if (frame == 30) c.SetFloat("CurrentVelocity", 0.f);
        if (frame == 40) c.SetBool("BeBiten", true);
        if (frame == 45) c.SetFloat("HP", 0.f);
        // Cleared before Die begins, since the transition from any state would otherwise still
        // have its condition met and could pull the controller back to Bitten.
        if (frame == 50) c.SetBool("BeBiten", false);
        // Comes after Dead has been reached, as only the transition from Dead to Idle uses this
        // trigger.
        if (frame == 100) c.SetTrigger("Scream");
        c.Advance(1.f / 30.f);
    }
    return log.lines;
}

TEST(AnimationControllerBuilder, JsonControllerPlaysLikeTheSameControllerInCode) {
    auto fromJson = AnimationControllerBuilder::FromJson(HumanJson);
    ASSERT_TRUE(fromJson.ok()) << fromJson.error();
    const std::vector<std::string> expected = PlayHuman(HumanInCode());
    // Two empty or very short logs would also be equal, so the length is checked before the
    // comparison.
    EXPECT_GT(expected.size(), 12u) << "the script should walk through every state";
    EXPECT_EQ(PlayHuman(fromJson.value()), expected);
}

TEST(AnimationControllerBuilder, JsonErrorsNameTheProblem) {
    struct Case {
        const char* reason;
        const char* json;
        const char* expectedInError;
    };
    // The first four cases fail on the JSON itself: its syntax, a type, an op or an event's
    // arguments. The last is well formed and must be refused by the same layer check that
    // code-written controllers meet.
    const std::vector<Case> cases = {
        {"not JSON", "{ layers: ", "not a valid JSON object"},
        {"unknown parameter type", R"({"parameters": [{"name": "N", "type": "int"}]})", "unknown type 'int'"},
        {"unknown condition op",
         R"({"parameters": [{"name": "F", "type": "bool"}], "layers": [{"states":
            [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions":
            [{"parameter": "F", "op": "equals"}]}]}]})",
         "unknown op 'equals'"},
        {"two arguments on one event",
         R"({"layers": [{"states": [{"name": "A", "events":
            [{"time": 0, "message": "M", "int": 1, "string": "s"}]}]}]})",
         "more than one of float, int and string"},
        {"builder checks still apply", R"({"layers": [{"states": []}]})", "has no state"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.reason);
        auto result = AnimationControllerBuilder::FromJson(tc.json);
        // Stops here on an unexpected success, because there would be no error text to read below.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(tc.expectedInError), std::string::npos) << result.error();
    }
}

}  // namespace
}  // namespace horde
