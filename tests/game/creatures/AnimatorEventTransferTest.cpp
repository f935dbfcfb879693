/*
 * Follows messages from a model or collider through a relay to the unit that owns it. A `Recorder`
 * on the unit logs what arrives, and the tests compare that log with the events sent by hand or
 * fired by a running animation. The relays pass nothing on until a target is set. The animation
 * test also separates two routes: clip events are broadcast on the model, while state changes go
 * through the single relay that the state behaviour remembers.
 */
#include "game/creatures/AnimatorEventTransfer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationControllerBuilder.h"
#include "engine/anim/Animator.h"
#include "game/creatures/CreatureAnimatorStateBehavior.h"
#include "game/creatures/PointerEventTransfer.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// Stands in for a unit: hears the named messages and keeps them in order.
class Recorder : public Component {
public:
    struct Heard {
        std::string name;
        MessageArg arg;
    };
    explicit Recorder(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The handler keeps the bare `name` pointer and `this`, so names must outlive the
            // component, as string literals do, and the recorder must stay at its address.
            RegisterMessage(name, [this, name](const MessageArg& arg) { heard.push_back({name, arg}); });
        }
    }
    std::vector<Heard> heard;
};

Recorder& UnitRecorder(SceneObject& object) {
    // The list type is spelled out because a bare braced list cannot be deduced as a forwarded
    // template argument.
    return object.AddComponent<Recorder>(std::initializer_list<const char*>{
        "OnBiteStart", "OnBiteEnd", "DealDamage", "OnAnimatorStateEnter", "OnAnimatorStateExit", "OnEventMouseDown"});
}

TEST(AnimatorEventTransfer, ForwardsEventsByNameToItsTargetOnly) {
    test::TestWorld world;
    SceneObject& unit = world.engine.CreateObject("Unit");
    SceneObject& model = world.engine.CreateObject("Model", &unit.transform());
    Recorder& recorder = UnitRecorder(unit);
    auto& relay = model.AddComponent<AnimatorEventTransfer>();

    model.SendMessage("SendEventToTarget", std::string("OnBiteStart"));
    // The unit is the model's parent and does listen for this name, so the relay evidently does
    // not look up the hierarchy for a target.
    EXPECT_TRUE(recorder.heard.empty()) << "no target: nothing is sent";

    relay.SetTarget(&unit);
    model.SendMessage("SendEventToTarget", std::string("OnBiteStart"));
    model.SendMessage("SendEventToTarget", std::string("NobodyListens"));
    // The string serves twice here, as the name of the message to send and as the argument sent
    // with it.
    model.SendMessage("SendEventWithParametersToTarget", std::string("DealDamage"));
    relay.OnCreatureAnimatorStateEnter(CreatureState::Attack);
    relay.OnCreatureAnimatorStateExit(CreatureState::Rise);
    model.SendMessage("DoMeleeDamage");

    // Four entries from six sends: NobodyListens has no handler on the unit, and DoMeleeDamage
    // leaves no trace there.
    ASSERT_EQ(recorder.heard.size(), 4u);
    EXPECT_EQ(recorder.heard[0].name, "OnBiteStart");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(recorder.heard[0].arg)) << "sent without argument";
    EXPECT_EQ(recorder.heard[1].name, "DealDamage");
    EXPECT_EQ(recorder.heard[1].arg, MessageArg(std::string("DealDamage"))) << "with the event's argument";
    EXPECT_EQ(recorder.heard[2].name, "OnAnimatorStateEnter");
    EXPECT_EQ(recorder.heard[2].arg, MessageArg(static_cast<int>(CreatureState::Attack)));
    EXPECT_EQ(recorder.heard[3].name, "OnAnimatorStateExit");
    EXPECT_EQ(recorder.heard[3].arg, MessageArg(static_cast<int>(CreatureState::Rise)));
}

/// Stand (marked) → an unmarked blend → Attack (marked) → Stand, half a second each, the
/// attack clip firing its blow half-way.
std::shared_ptr<const AnimationControllerAsset> MarkedCycle() {
    AnimationControllerBuilder b("Cycle");
    b.State("Stand", "idle", 0.5f).Mark(CreatureState::Stand);
    b.State("Blend", "blend", 0.5f);
    b.State("Attack", "attack", 0.5f)
        .Mark(CreatureState::Attack)
        .Event(0.5f, "SendEventToTarget", AnimEventArg::String("DealDamage"));
    // Each state runs to its end, which gives this timeline: Stand to 0.5 s, Blend to 1.0 s,
    // Attack to 1.5 s with its blow at 1.25 s, then Stand again.
    b.Transition("Stand", "Blend").ExitTime(1.f);
    b.Transition("Blend", "Attack").ExitTime(1.f);
    b.Transition("Attack", "Stand").ExitTime(1.f);
    return b.Build();
}

TEST(CreatureAnimatorStateBehavior, ReportsMarkedStatesWithTheirOwnMarksToTheFirstRelayFound) {
    test::TestWorld world;
    SceneObject& unit = world.engine.CreateObject("Unit");
    SceneObject& other = world.engine.CreateObject("Other");
    SceneObject& model = world.engine.CreateObject("Model", &unit.transform());
    Recorder& recorder = UnitRecorder(unit);
    Recorder& latecomer = UnitRecorder(other);
    auto& animator = model.AddComponent<Animator>(MarkedCycle());
    auto& behaviour = animator.AddStateBehaviour<CreatureAnimatorStateBehavior>();

    world.StepSeconds(0.25);  // Stand entered with no relay on the model: nobody hears it
    EXPECT_EQ(behaviour.eventTransfer(), nullptr);
    // Added at 0.25 s, while Stand is still playing, so leaving Stand at 0.5 s is the first
    // notification with a relay to find.
    auto& relay = model.AddComponent<AnimatorEventTransfer>();
    relay.SetTarget(&unit);
    world.StepSeconds(0.5);  // Stand left for the unmarked blend
    EXPECT_EQ(behaviour.eventTransfer(), &relay) << "found at the next notification";
    // Joins only after the behaviour has settled on the first relay, so it shows whether that
    // choice is ever made anew.
    model.AddComponent<AnimatorEventTransfer>().SetTarget(&other);
    // Ends at 1.75 s, inside the second Stand, so its entry is heard but its exit is not.
    world.StepSeconds(1.0);  // the blend passes silently, then Attack is entered and left

    using H = std::pair<std::string, MessageArg>;
    std::vector<H> heard;
    for (const auto& h : recorder.heard) heard.emplace_back(h.name, h.arg);
    const int stand = static_cast<int>(CreatureState::Stand);
    const int attack = static_cast<int>(CreatureState::Attack);
    // Order matters: the blow falls between entering and leaving Attack, and carries no argument
    // because the clip uses the plain send. Blend adds nothing on either side.
    const std::vector<H> expected = {
        {"OnAnimatorStateExit", stand},  // its own mark, though the next state has none
        {"OnAnimatorStateEnter", attack}, {"DealDamage", std::monostate{}},
        {"OnAnimatorStateExit", attack},  {"OnAnimatorStateEnter", stand},
    };
    EXPECT_EQ(heard, expected);
    // Clip events are messages to the whole model and reach every relay on it; the state
    // notifications go to the one relay the behaviour keeps.
    ASSERT_EQ(latecomer.heard.size(), 1u);
    EXPECT_EQ(latecomer.heard[0].name, "DealDamage") << "the relay found first is kept";
    EXPECT_EQ(behaviour.state(), CreatureState::Stand);
}

TEST(PointerEventTransfer, ForwardsAPressOnItsColliderToItsTarget) {
    test::TestWorld world;
    SceneObject& unit = world.engine.CreateObject("Unit");
    SceneObject& collider = world.engine.CreateObject("Collider", &unit.transform());
    Recorder& recorder = UnitRecorder(unit);
    auto& relay = collider.AddComponent<PointerEventTransfer>();
    collider.SendMessage("OnPointerDown");
    EXPECT_TRUE(recorder.heard.empty()) << "no target yet";
    relay.SetTarget(&unit);
    collider.SendMessage("OnPointerDown");
    ASSERT_EQ(recorder.heard.size(), 1u);
    // The relay renames the message: OnPointerDown on the collider arrives at the unit as
    // OnEventMouseDown. The press made before the target was set is dropped, not delivered late.
    EXPECT_EQ(recorder.heard[0].name, "OnEventMouseDown");
}

}  // namespace
}  // namespace horde
