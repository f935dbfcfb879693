/*
 * Lets a click through only while the button and every FadingGroup up its parent chain allow it.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/FadingGroup.h"

namespace horde {

bool Button::IsPressable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the button's own object, whose group counts too.
    for (const SceneObject* o = &sceneObject(); o; o = o->parentObject()) {
        if (auto* g = o->GetComponent<FadingGroup>()) {
            if (!g->interactable || !g->blocksRaycasts) return false;
        }
    }
    return true;
}

bool Button::Click() {
    if (!IsPressable()) return false;
    _onClick.Invoke();
    return true;
}

}  // namespace horde
