/*
 * Turns calls and messages that reach the model into messages on the target object. The
 * constructor registers three message names, and the two forwarding handlers take the operation to
 * call from the argument's text, so a clip picks the operation by name. State enter and exit come
 * in as direct calls instead. Without a target, nothing is sent.
 */
#include "game/creatures/AnimatorEventTransfer.h"

#include <string>
#include <variant>

#include "engine/anim/AnimationControllerAsset.h"
#include "engine/core/SceneObject.h"

namespace horde {

namespace {
// An argument that holds no string gives an empty view, which both senders drop. The view points
// into `arg`, so it must not outlive it.
std::string_view StringOf(const MessageArg& arg) {
    const std::string* s = std::get_if<std::string>(&arg);
    return s ? std::string_view(*s) : std::string_view();
}
}  // namespace

AnimatorEventTransfer::AnimatorEventTransfer() {
    RegisterMessage("SendEventToTarget", [this](const MessageArg& arg) { SendEventToTarget(StringOf(arg)); });
    RegisterMessage("SendEventWithParametersToTarget", [this](const MessageArg& arg) { SendWithArgument(arg); });
    RegisterMessage("DoMeleeDamage", [this](const MessageArg&) { DoMeleeDamage(); });
}

void AnimatorEventTransfer::SendEventToTarget(std::string_view methodName) {
    if (SceneObject* target = _target.get(); target && !methodName.empty()) {
        target->SendMessage(methodName);
    }
}

void AnimatorEventTransfer::SendEventWithParametersToTarget(const AnimEventArg& eventParameters) {
    SendWithArgument(eventParameters.value);
}

// The event's argument is its only parameter, so the name it carries travels on as the argument
// too; receivers that want a number read it from a separate event instead.
void AnimatorEventTransfer::SendWithArgument(const MessageArg& arg) {
    const std::string_view name = StringOf(arg);
    if (SceneObject* target = _target.get(); target && !name.empty()) {
        target->SendMessage(name, arg);
    }
}

void AnimatorEventTransfer::OnCreatureAnimatorStateEnter(CreatureState state) {
    if (SceneObject* target = _target.get()) {
        // The state travels as its plain number, so Attack arrives as 2.
        target->SendMessage("OnAnimatorStateEnter", static_cast<int>(state));
    }
}

void AnimatorEventTransfer::OnCreatureAnimatorStateExit(CreatureState state) {
    if (SceneObject* target = _target.get()) {
        target->SendMessage("OnAnimatorStateExit", static_cast<int>(state));
    }
}

}  // namespace horde
