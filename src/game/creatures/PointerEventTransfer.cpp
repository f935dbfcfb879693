/*
 * Turns the "OnPointerDown" message on its own object into "OnEventMouseDown" on the target, or
 * drops it without one.
 */
#include "game/creatures/PointerEventTransfer.h"

#include "engine/core/SceneObject.h"

namespace horde {

PointerEventTransfer::PointerEventTransfer() {
    RegisterMessage("OnPointerDown", [this](const MessageArg&) { OnPointerDown(); });
}

void PointerEventTransfer::OnPointerDown() {
    if (SceneObject* target = _objTarget.get()) target->SendMessage("OnEventMouseDown");
}

}  // namespace horde
