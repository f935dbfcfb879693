/*
 * Runs Animator components inside a real Engine and checks how controller activity reaches the
 * objects around them. Clip events arrive as messages at the animator's object, and state changes
 * arrive at the StateBehaviours added to it. Helper components and behaviours write into a log
 * vector owned by the test, so the order across several objects can be compared in one go.
 * Engine::Step with 1/8 s is the clock: the first step is frame 1 and already moves the clips by
 * one step.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationControllerBuilder.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace horde {
namespace {

constexpr float Eighth = 0.125f;  // exact in binary, so event frames are exact

// Tries the held types one by one; get_if gives null for a type that is not held, so nothing
// throws. Anything else, such as an event without an argument, becomes "-".
std::string ArgText(const MessageArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;
    if (const auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
    return "-";
}

/// Records the named messages its object receives, with the frame they came in.
class MessageLog : public Component {
public:
    MessageLog(std::vector<std::string>& log, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The handler runs long after the constructor, so it copies the name; the list of
            // names may be a temporary, as in the system test below. The log is held by reference
            // and must exist whenever messages are delivered. Object name and frame number are
            // read when the message arrives.
            RegisterMessage(name, [this, &log, name](const MessageArg& arg) {
                log.push_back(sceneObject().name() + " " + name + "(" + ArgText(arg) + ") f" +
                              std::to_string(Time::frameCount()));
            });
        }
    }
};

// Logs enters and exits with a tag, so two behaviours on one animator can be told apart and their
// calling order checked. It leaves out the time, which the controller's own tests cover.
class RecordingBehaviour : public StateBehaviour {
public:
    RecordingBehaviour(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    void OnStateEnter(Animator& a, const StateInfo& s, int layer) override {
        _log.push_back(Line(a, "enter", s, layer));
    }
    void OnStateExit(Animator& a, const StateInfo& s, int layer) override { _log.push_back(Line(a, "exit", s, layer)); }

private:
    std::string Line(Animator& a, const char* what, const StateInfo& s, int layer) const {
        return _tag + " " + a.sceneObject().name() + " " + what + " L" + std::to_string(layer) + " " +
               std::string(s.name) + " #" + std::to_string(s.mark);
    }
    std::vector<std::string>& _log;
    std::string _tag;
};

TEST(Animator, ClipEventsBecomeMessagesOnItsOwnObjectOnly) {
    Engine engine;
    engine.logger().SetEchoToStderr(false);
    AnimationControllerBuilder b("Bite");
    b.State("Bite", "bite", 1.f)
        .Event(0.5f, "SendEventToTarget", AnimEventArg::String("OnBiteStart"))
        .Event(0.75f, "Footstep", AnimEventArg::Int(3))
        .Event(1.f, "DealDamage");
    std::vector<std::string> log;
    const std::vector<std::string> names = {"SendEventToTarget", "Footstep", "DealDamage"};
    SceneObject& unit = engine.CreateObject("Unit");
    unit.AddComponent<MessageLog>(log, names);
    // The model is a child of the unit and both listen for the same names. A message passed up to
    // the parent would therefore add a "Unit" line and fail the comparison.
    SceneObject& model = engine.CreateObject("Model", &unit.transform());
    model.AddComponent<Animator>(b.Build());
    model.AddComponent<MessageLog>(log, names);

    // Twelve frames run half a second past the end of the 1 s clip, so an event that repeated
    // after the end would show up. An event at 0.75 falls in frame 6, because 6 x 1/8 = 0.75.
    for (int i = 0; i < 12; ++i) engine.Step(Eighth);
    const std::vector<std::string> expected = {
        "Model SendEventToTarget(OnBiteStart) f4",  // 4 frames of 1/8 s: half the clip
        "Model Footstep(3) f6",
        "Model DealDamage(-) f8",  // no argument; nothing reaches the parent "Unit"
    };
    EXPECT_EQ(log, expected);
}

TEST(Animator, StateBehavioursHearEveryStateWithItsOwnMarkAndLayer) {
    Engine engine;
    engine.logger().SetEchoToStderr(false);
    AnimationControllerBuilder b("Zombie");
    b.Bool("Attack");
    b.Layer("Base");
    // A quarter of a second is two frames, so Rise enters in frame 1 and gives way to Stand in
    // frame 2, before Attack is set for frame 3.
    b.State("Rise", "rise", 0.25f).Mark(6);
    b.State("Stand", "idle", 1.f).Loop().Mark(0);
    b.State("Attack", "attack", 1.f).Loop().Mark(2);
    b.Transition("Rise", "Stand").ExitTime(1.f);
    b.Transition("Stand", "Attack").IfTrue("Attack");
    b.Layer("Upper");
    b.State("Idle", "idle_upper", 1.f).Loop();
    std::vector<std::string> log;
    SceneObject& model = engine.CreateObject("Model");
    Animator& animator = model.AddComponent<Animator>(b.Build());
    // Behaviours are called in the order they were added, and both hear one notification before
    // the next one is sent, which gives the interleaved pairs below.
    animator.AddStateBehaviour<RecordingBehaviour>(log, "first");
    animator.AddStateBehaviour<RecordingBehaviour>(log, "second");

    engine.Step(Eighth);
    engine.Step(Eighth);
    animator.SetBool("Attack", true);
    engine.Step(Eighth);
    // clang-format off
    const std::vector<std::string> expected = {
        "first Model enter L0 Rise #6",  "second Model enter L0 Rise #6",
        "first Model enter L1 Idle #-1", "second Model enter L1 Idle #-1",
        "first Model exit L0 Rise #6",   "second Model exit L0 Rise #6",
        "first Model enter L0 Stand #0", "second Model enter L0 Stand #0",
        "first Model exit L0 Stand #0",  "second Model exit L0 Stand #0",
        "first Model enter L0 Attack #2", "second Model enter L0 Attack #2",
    };
    // clang-format on
    EXPECT_EQ(log, expected);
    EXPECT_NE(animator.GetStateBehaviour<RecordingBehaviour>(), nullptr);
}

std::shared_ptr<const AnimationControllerAsset> Announcer() {
    AnimationControllerBuilder b("Announcer");
    // The event at time 0 fires when the state is entered, so the message marks the first advance
    // of an animator and the order of messages shows the order of the walk.
    b.State("Loop", "loop", 1.f).Loop().Event(0.f, "Entered");
    return b.Build();
}

TEST(Animator, SystemAdvancesEnabledAnimatorsOnActiveObjectsInCreationOrder) {
    Engine engine;
    engine.logger().SetEchoToStderr(false);
    const auto asset = Announcer();
    std::vector<std::string> log;
    // The objects share one asset, yet each animator keeps its own time, as the differing clocks
    // further down show.
    auto make = [&](const char* name) -> Animator& {
        SceneObject& o = engine.CreateObject(name);
        o.AddComponent<MessageLog>(log, std::vector<std::string>{"Entered"});
        return o.AddComponent<Animator>(asset);
    };
    Animator& first = make("CreatedFirst");
    first.sceneObject().SetActive(false);
    Animator& second = make("CreatedSecond");
    Animator& disabled = make("Disabled");
    disabled.SetEnabled(false);
    first.sceneObject().SetActive(true);  // activated last, still walked first

    engine.Step(Eighth);
    EXPECT_EQ(log, (std::vector<std::string>{"CreatedFirst Entered(-) f1", "CreatedSecond Entered(-) f1"}));
    // The disabled animator is counted as well: the count tells how many animators are registered,
    // not how many are moving.
    EXPECT_EQ(engine.Service<AnimationSystem>().animatorCount(), 3u);

    // Standing still: an inactive object, a disabled animator, a paused clock.
    second.sceneObject().SetActive(false);
    engine.Step(Eighth);
    EXPECT_FLOAT_EQ(first.currentState().normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(second.currentState().normalizedTime, 0.125f) << "frozen while inactive";
    // Accepts either an invalid state or one still at time 0, because the point is just that a
    // disabled animator has not moved.
    EXPECT_FALSE(disabled.currentState().valid() && disabled.currentState().normalizedTime > 0.f);
    second.sceneObject().SetActive(true);
    // The pause is set by a static call and not on one animator, so it has to be undone before the
    // steps that expect movement.
    Time::SetTimeScale(0.f);
    engine.Step(Eighth);
    EXPECT_FLOAT_EQ(first.currentState().normalizedTime, 0.25f) << "time scale 0 pauses";
    Time::SetTimeScale(1.f);
    engine.Step(Eighth);
    EXPECT_FLOAT_EQ(second.currentState().normalizedTime, 0.25f) << "carries on where it froze";

    // A destroyed animator leaves the walk at the end of its frame; the others go on.
    engine.Destroy(&first.sceneObject());
    // The destroyed object goes at the end of this first step, and the second runs without it.
    // Meanwhile the remaining active animator gains two frames, from 0.25 to 0.5.
    engine.Step(Eighth);
    engine.Step(Eighth);
    EXPECT_EQ(engine.Service<AnimationSystem>().animatorCount(), 2u);
    EXPECT_FLOAT_EQ(second.currentState().normalizedTime, 0.5f);
}

/// A unit that plays its rising state when it starts, as a freshly bitten zombie does.
class Riser : public Component {
public:
    explicit Riser(std::vector<std::string>& log) : _log(log) {}
    // Needs an Animator on the same object by the time Start runs, since the pointer is used
    // unchecked. Adding the Riser first is fine below because the object is inactive while its
    // components are added.
    void Start() override {
        _log.push_back("riser Start");
        sceneObject().GetComponent<Animator>()->Play("Rise");
    }

private:
    std::vector<std::string>& _log;
};

/// Activates another object when its animator leaves the death state.
class ActivateOnDeathEnd : public StateBehaviour {
public:
    ActivateOnDeathEnd(std::vector<std::string>& log, SceneObject& target) : _log(log), _target(target) {}
    // Called from within the animator's advance, so the target becomes active while the animation
    // stage is still walking its animators. The target is held by reference and has to exist at
    // that moment.
    void OnStateExit(Animator&, const StateInfo& s, int) override {
        if (s.name != "Die") return;
        _log.push_back("human leaves Die");
        _target.SetActive(true);
    }

private:
    std::vector<std::string>& _log;
    SceneObject& _target;
};

// Guards the order of activation, Start and first advance. If the new animator were advanced in
// the frame that activates it, Stand would be entered before Start could ask for Rise, and the log
// would show an extra enter.
TEST(Animator, AnimatorEnabledDuringTheStageWaitsForTheNextFrameAfterStart) {
    Engine engine;
    engine.logger().SetEchoToStderr(false);
    AnimationControllerBuilder human("Human");
    human.State("Die", "die", 0.25f).Mark(3);
    human.State("Dead", "dead", 1.f).Loop();
    human.Transition("Die", "Dead").ExitTime(1.f);
    AnimationControllerBuilder zombie("Zombie");
    zombie.State("Stand", "idle", 1.f).Loop().Mark(0);
    zombie.State("Rise", "rise", 1.f).Mark(6);

    std::vector<std::string> log;
    SceneObject& humanModel = engine.CreateObject("Human");
    Animator& humanAnimator = humanModel.AddComponent<Animator>(human.Build());
    // The zombie form comes after the human in the walk, so the stage would reach it at once.
    SceneObject& zombieForm = engine.CreateObject("ZombieForm", &humanModel.transform());
    // Switched off before its components are added, so neither Start nor an advance can happen
    // until the human's exit activates it.
    zombieForm.SetActive(false);
    zombieForm.AddComponent<Riser>(log);
    zombieForm.AddComponent<Animator>(zombie.Build()).AddStateBehaviour<RecordingBehaviour>(log, "zombie");
    humanAnimator.AddStateBehaviour<ActivateOnDeathEnd>(log, zombieForm);

    // Die lasts two frames, so the activation comes in frame 2 and Start in frame 3. The fourth
    // frame shows that nothing further is logged; Rise is 1 s long and still running.
    for (int i = 0; i < 4; ++i) engine.Step(Eighth);
    const std::vector<std::string> expected = {
        "human leaves Die",                    // frame 2
        "riser Start",                         // frame 3, before the zombie's controller entered anything
        "zombie ZombieForm enter L0 Rise #6",  // only the played state; Stand never entered
    };
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace horde
