/*
 * Filters the Animator's state notifications down to the marked ones, stores the mark and hands it
 * to the relay on the Animator's own object.
 */
#include "game/creatures/CreatureAnimatorStateBehavior.h"

#include "engine/core/SceneObject.h"
#include "game/creatures/AnimatorEventTransfer.h"

namespace horde {

AnimatorEventTransfer* CreatureAnimatorStateBehavior::Relay(const Animator& animator) {
    if (!_eventTransfer) {
        _eventTransfer = animator.sceneObject().GetComponent<AnimatorEventTransfer>();
    }
    return _eventTransfer.get();
}

void CreatureAnimatorStateBehavior::OnStateEnter(Animator& animator, const StateInfo& state, int) {
    // Returning before the store keeps the last mark through unmarked states.
    if (!state.marked()) return;
    // The state's own mark, read from the notification: the behaviour hears every state.
    _state = static_cast<CreatureState>(state.mark);
    if (AnimatorEventTransfer* relay = Relay(animator)) relay->OnCreatureAnimatorStateEnter(_state);
}

void CreatureAnimatorStateBehavior::OnStateExit(Animator& animator, const StateInfo& state, int) {
    if (!state.marked()) return;
    // Leaving a state stores its mark as well, so `state()` can name a state already left.
    _state = static_cast<CreatureState>(state.mark);
    if (AnimatorEventTransfer* relay = Relay(animator)) relay->OnCreatureAnimatorStateExit(_state);
}

}  // namespace horde
