/*
 * Builds three animation state machines in code, for zombies, humans and display models, and hands
 * each out as one shared immutable asset. Each is built on the first call and kept in a
 * function-local static, so later calls return the same pointer. The game steers them by writing
 * parameters such as HP, velocity and flags; the transitions pick the state, and the state's mark
 * and clip events report back to the game. Zombies and humans share the same death states, while
 * the display controller has none.
 */
#include "content/creatures/CreatureAnimations.h"

#include <initializer_list>

#include "engine/anim/AnimationControllerBuilder.h"

namespace horde {

namespace {
// The marks the game reads from states (its CreatureState values).
constexpr int Stand = 0, Move = 1, Attack = 2, Die = 3, BeBiten = 4, AfterDie = 5, Rise = 6, PrepareAttack = 7;

// Clip events reach the unit through the relay on the model, which names the operation.
AnimEventArg Relay(const char* operation) { return AnimEventArg::String(operation); }

// Above this the walk turns into a run.
constexpr float RunSpeed = 3.2f;
constexpr float Moving = 0.1f;

// HP starts at 1, above the 0.0101 death limit, so a new figure does not fall dead before its real
// health is written.
void CommonParameters(AnimationControllerBuilder& b) {
    b.Float("HP", 1.f)
        .Float("CurrentVelocity")
        .Float("AnimSpeedMove", 1.f)
        .Float("AnimSpeedAttack", 1.f)
        .Float("RandomSeed")
        .Float("SpeedMultiplier", 1.f);
}

// Death beats everything and is taken once: from every living state, never from the dead ones
// (an any-state transition would take the body from AfterDie back into Die).
void DeathStates(AnimationControllerBuilder& b, std::initializer_list<const char*> livingStates) {
    b.State("Die", "die", CreatureAnimations::DieLength).Mark(Die);
    b.State("AfterDie", "afterdie", 1.f).Loop().Mark(AfterDie);
    // The limit matches the HP guards on the any-state transitions: at 0.01 a figure dies, at 0.02
    // it can still bite or attack. A living state left out of the list would have no way to die.
    for (const char* state : livingStates) b.Transition(state, "Die").IfLess("HP", 0.0101f);
    b.Transition("Die", "AfterDie").ExitTime(1.f);
}
}  // namespace

std::shared_ptr<const AnimationControllerAsset> CreatureAnimations::Zombie() {
    static const std::shared_ptr<const AnimationControllerAsset> asset = [] {
        AnimationControllerBuilder b("Zombie");
        CommonParameters(b);
        b.Bool("Bite").Bool("Attack").Bool("HasRisen");
        b.Layer("Base");
        b.State("Rise", "rise", RiseLength).Mark(Rise);
        b.State("Stand", "idle", 2.f).Loop().Mark(Stand);
        b.State("Move", "walk", 0.8f).Loop().SpeedParameter("AnimSpeedMove").Mark(Move);
        // Run carries the same mark as Move, so the game sees one moving state at either gait.
        b.State("Run", "run", 0.6f).Loop().SpeedParameter("AnimSpeedMove").Mark(Move);
        // The bite holds the attack on, so it is marked as the wind-up of an attack.
        b.State("Bite", "bite", BiteLength)
            .Mark(PrepareAttack)
            .Event(0.15f, "SendEventToTarget", Relay("OnBiteStart"))
            .Event(0.95f, "SendEventToTarget", Relay("OnBiteEnd"));
        b.State("Attack", "attack", AttackLength)
            .Loop()
            .SpeedParameter("AnimSpeedAttack")
            .Mark(Attack)
            .Event(0.5f, "SendEventToTarget", Relay("DealDamage"));
        DeathStates(b, {"Rise", "Stand", "Move", "Run", "Bite", "Attack"});
        // A zombie starts by rising, but a bite or attack flag can cut that short through the
        // any-state transitions.
        b.DefaultState("Rise");
        b.Transition("Rise", "Stand").ExitTime(1.f);
        b.AnyStateTransition("Bite").IfTrue("Bite").IfGreater("HP", 0.0101f);
        // The bite ends when its flag is cleared, not when the clip runs out, so whoever sets the
        // flag must also clear it.
        b.Transition("Bite", "Stand").IfFalse("Bite");
        // Requiring Bite to be false lets the bite win when both flags are set.
        b.AnyStateTransition("Attack").IfTrue("Attack").IfFalse("Bite").IfGreater("HP", 0.0101f);
        b.Transition("Attack", "Stand").IfFalse("Attack");
        b.Transition("Stand", "Move").IfGreater("CurrentVelocity", Moving);
        b.Transition("Move", "Run").IfGreater("CurrentVelocity", RunSpeed);
        b.Transition("Run", "Move").IfLess("CurrentVelocity", RunSpeed);
        b.Transition("Move", "Stand").IfLess("CurrentVelocity", Moving);
        // At velocity 0 both ways out of Run hold; going through Move still ends in Stand.
        b.Transition("Run", "Stand").IfLess("CurrentVelocity", Moving);
        // The upper body rises with the legs, so a minion plays "Rise" on both layers.
        b.Layer("Upper", 0.f);
        b.State("Rise", "rise", RiseLength);
        b.State("Idle", "empty", 1.f).Loop();
        b.Transition("Rise", "Idle").ExitTime(1.f);
        return b.Build();
    }();
    return asset;
}

std::shared_ptr<const AnimationControllerAsset> CreatureAnimations::Human() {
    static const std::shared_ptr<const AnimationControllerAsset> asset = [] {
        AnimationControllerBuilder b("Human");
        CommonParameters(b);
        b.Bool("IsWalking").Bool("BeBiten");
        b.Layer("Base");
        b.State("Stand", "idle", 2.f).Loop().Mark(Stand);
        b.State("Walk", "walk", 0.9f).Loop().SpeedParameter("AnimSpeedMove").Mark(Move);
        b.State("Run", "run", 0.55f).Loop().SpeedParameter("AnimSpeedMove").Mark(Move);
        // Only death leads out of this state: clearing the flag does not bring a human back to
        // Stand.
        b.State("BeBiten", "bebiten", 1.2f).Loop().Mark(BeBiten);
        DeathStates(b, {"Stand", "Walk", "Run", "BeBiten"});
        b.AnyStateTransition("BeBiten").IfTrue("BeBiten").IfGreater("HP", 0.0101f);
        b.Transition("Stand", "Walk").IfGreater("CurrentVelocity", Moving).IfTrue("IsWalking");
        // The flag picks the gait, not the speed: at velocity 2 a human without IsWalking runs,
        // where a zombie would walk.
        b.Transition("Stand", "Run").IfGreater("CurrentVelocity", Moving).IfFalse("IsWalking");
        b.Transition("Walk", "Run").IfFalse("IsWalking");
        b.Transition("Run", "Walk").IfTrue("IsWalking");
        b.Transition("Walk", "Stand").IfLess("CurrentVelocity", Moving);
        b.Transition("Run", "Stand").IfLess("CurrentVelocity", Moving);
        return b.Build();
    }();
    return asset;
}

std::shared_ptr<const AnimationControllerAsset> CreatureAnimations::Showcase() {
    static const std::shared_ptr<const AnimationControllerAsset> asset = [] {
        AnimationControllerBuilder b("Showcase");
        CommonParameters(b);
        b.Bool("Bite").Bool("Attack").Bool("HasRisen");
        b.Layer("Base");
        b.State("Showcase", "showcase", 3.f).Loop().Mark(Stand);
        // No transition leads into Roar or Rise here, so they have to be started directly by
        // state; each then falls back to the showcase pose.
        b.State("Roar", "roar", 1.5f).Mark(Attack);
        b.State("Rise", "rise", RiseLength).Mark(Rise);
        b.State("Attack", "attack", AttackLength).Loop().Mark(Attack);
        b.DefaultState("Showcase");
        b.Transition("Roar", "Showcase").ExitTime(1.f);
        b.Transition("Rise", "Showcase").ExitTime(1.f);
        b.AnyStateTransition("Attack").IfTrue("Attack");
        b.Transition("Attack", "Showcase").IfFalse("Attack");
        return b.Build();
    }();
    return asset;
}

}  // namespace horde
