/*
 * Builds the animation state graphs for the boss figures on the lobby's screens and for the summon
 * sequence. Each function builds its graph on the first call, inside the initialiser of a
 * function-local static, and returns that same shared, const asset from then on, so anything that
 * varies between figures has to come in through parameters. Model events travel under one event
 * name with the receiver's name as argument, while the summon sequence raises its events by their
 * own names.
 */
#include "content/creatures/LobbyAnimations.h"

#include "engine/anim/AnimationControllerBuilder.h"
#include "game/creatures/CreatureState.h"

namespace horde {

namespace {
AnimEventArg Relay(const char* receiver) { return AnimEventArg::String(receiver); }

// Parameters common to the three graphs that show a figure; of these four, only "RandomSeed"
// steers a transition here.
void DisplayParameters(AnimationControllerBuilder& b) {
    b.Float("HP", 1.f).Float("CurrentVelocity").Float("RandomSeed").Float("AnimSpeedMove", 1.f);
}
}  // namespace

std::shared_ptr<const AnimationControllerAsset> LobbyAnimations::Title() {
    static const std::shared_ptr<const AnimationControllerAsset> asset = [] {
        AnimationControllerBuilder b("TitleBoss");
        DisplayParameters(b);
        b.Layer("Base");
        b.State("Showcase", "showcase", 3.f).Mark(CreatureState::Stand);
        // Event times are fractions of the clip: 0.3 of 1.4 s puts the eating sound about 0.42 s
        // into the bite.
        b.State("Eat", "bite", 1.4f)
            .Mark(CreatureState::Attack)
            .Event(0.3f, "SendEventToTarget", Relay("PlayEatSound"));
        b.State("Roar", "roar", 1.5f)
            .Mark(CreatureState::Attack)
            .Event(0.2f, "SendEventToTarget", Relay("PlayStrongRoarSound"));
        b.DefaultState("Showcase");
        // The random seed changes every frame, so which way the pose breaks is a fair coin.
        b.Transition("Showcase", "Eat").ExitTime(1.f).IfGreater("RandomSeed", 0.5f);
        b.Transition("Showcase", "Roar").ExitTime(1.f).IfLess("RandomSeed", 0.5f);
        b.Transition("Eat", "Showcase").ExitTime(1.f);
        b.Transition("Roar", "Showcase").ExitTime(1.f);
        return b.Build();
    }();
    return asset;
}

std::shared_ptr<const AnimationControllerAsset> LobbyAnimations::Matchmaking() {
    static const std::shared_ptr<const AnimationControllerAsset> asset = [] {
        AnimationControllerBuilder b("MatchmakingSlot");
        DisplayParameters(b);
        b.Float("AnimSpeedRise", 1.f);
        b.Layer("Base");
        b.State("Move", "walk", 0.9f).Loop().Mark(CreatureState::Move);
        // No transition leads into "Rise" and the default is "Move", so the rise has to be started
        // by name from outside the graph. At speed 0 its time stands still, so neither the roar at
        // 0.7 nor the exit at 1 is reached.
        b.State("Rise", "rise", 1.6f)
            .SpeedParameter("AnimSpeedRise")
            .Mark(CreatureState::Rise)
            .Event(0.7f, "SendEventToTarget", Relay("PlayStrongRoarSound"));
        b.State("Attack", "attack", 0.9f)
            .Mark(CreatureState::Attack)
            .Event(0.5f, "SendEventToTarget", Relay("PlayAttackSound"));
        b.DefaultState("Move");
        b.Transition("Rise", "Move").ExitTime(1.f);
        // With a seed spread evenly over 0 to 1, this condition passes about 3 times in 100.
        b.Transition("Move", "Attack").ExitTime(1.f).IfGreater("RandomSeed", 0.97f);
        b.Transition("Attack", "Move").ExitTime(1.f);
        return b.Build();
    }();
    return asset;
}

std::shared_ptr<const AnimationControllerAsset> LobbyAnimations::Showcase() {
    static const std::shared_ptr<const AnimationControllerAsset> asset = [] {
        AnimationControllerBuilder b("ShowcaseBoss");
        DisplayParameters(b);
        b.Bool("Roar").Bool("Selected");
        b.Layer("Base");
        b.State("Showcase", "showcase", 3.f).Loop().Mark(CreatureState::Stand);
        b.State("Roar", "roar", 1.5f).Mark(CreatureState::Attack);
        // Same clip as "Showcase", but without a way into "Roar": going straight back while the
        // bool is still set would roar again and again. "Selected" cannot be reached from here
        // either until "Roar" is cleared.
        b.State("Held", "showcase", 3.f).Loop().Mark(CreatureState::Stand);
        b.State("Selected", "attack", 0.9f).Loop().Mark(CreatureState::Attack);
        b.DefaultState("Showcase");
        b.Transition("Showcase", "Roar").IfTrue("Roar");
        b.Transition("Roar", "Held").ExitTime(1.f);
        b.Transition("Held", "Showcase").IfFalse("Roar");
        b.Transition("Showcase", "Selected").IfTrue("Selected");
        b.Transition("Selected", "Showcase").IfFalse("Selected");
        return b.Build();
    }();
    return asset;
}

std::shared_ptr<const AnimationControllerAsset> LobbyAnimations::SummonSequence() {
    static const std::shared_ptr<const AnimationControllerAsset> asset = [] {
        AnimationControllerBuilder b("SummonSequence");
        b.Layer("Base");
        b.State("Summon", "summon", SummonLength)
            .EventAtSeconds(SummonDrawAt, "OnAnimationStart")
            .Event(1.f, "OnSummonAnimationCompleted");
        // Nothing leads out of this state, so the summon events are not raised again by looping.
        b.State("Done", "empty", 1.f).Loop();
        b.DefaultState("Summon");
        b.Transition("Summon", "Done").ExitTime(1.f);
        return b.Build();
    }();
    return asset;
}

}  // namespace horde
