#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/creatures/CreatureState.h"

namespace horde {

class AnimatorEventTransfer;

/// Added to a unit's Animator: reports the enter and exit of every state that carries a
/// CreatureState mark to the AnimatorEventTransfer beside the Animator. Unmarked states (blends,
/// the bite clip) pass silently.
class CreatureAnimatorStateBehavior : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator, const StateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const StateInfo& state, int layer) override;

    /// The mark of the state last reported.
    CreatureState state() const { return _state; }
    AnimatorEventTransfer* eventTransfer() const { return _eventTransfer.get(); }

private:
    /// The relay found at the first notification is kept; a model without one is searched again
    /// at every notification, so a relay added later is still found.
    AnimatorEventTransfer* Relay(const Animator& animator);

    CreatureState _state = CreatureState::Stand;
    Ref<AnimatorEventTransfer> _eventTransfer;
};

}  // namespace horde
