#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/creatures/CreatureState.h"

namespace horde {

struct AnimEventArg;
class SceneObject;

/// Sits on a unit's model, next to its Animator, and passes what the animation says on to the
/// unit's root object: clip events and the enter and exit of marked states. The unit code lives
/// on the root, the clips and the controller on the model, so this is the only road between them.
///
/// Clip events reach it as messages on the model: "SendEventToTarget" with the name of the unit
/// operation as its string argument ("OnBiteStart", "OnBiteEnd", "DealDamage"), or
/// "SendEventWithParametersToTarget", which hands the event's argument on as well.
class AnimatorEventTransfer : public Component {
public:
    AnimatorEventTransfer();

    void SetTarget(SceneObject* newTarget) { _target = newTarget; }
    /// The same as SetTarget; the display models of the lobby screens call it this way.
    void Setup(SceneObject* target) { _target = target; }
    SceneObject* target() const { return _target.get(); }

    /// Sends `methodName` to the target without argument; nothing without a target.
    void SendEventToTarget(std::string_view methodName);
    /// Sends the operation named by the event's string parameter, with the event's argument.
    void SendEventWithParametersToTarget(const AnimEventArg& eventParameters);
    void OnCreatureAnimatorStateEnter(CreatureState state);
    void OnCreatureAnimatorStateExit(CreatureState state);
    /// Old clips still fire this event; damage comes from "DealDamage" instead.
    void DoMeleeDamage() {}

    // --- set by the unit's template, or by a boss when it makes its model ---
    Ref<SceneObject> _target;

private:
    void SendWithArgument(const MessageArg& arg);
};

}  // namespace horde
