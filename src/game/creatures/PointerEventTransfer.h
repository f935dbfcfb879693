#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class SceneObject;

/// Sits on a collider's object and passes pointer presses on that collider to the unit as
/// "OnEventMouseDown". Zombies make one on their pointer collider.
class PointerEventTransfer : public Component {
public:
    PointerEventTransfer();

    void SetTarget(SceneObject* target) { _objTarget = target; }
    SceneObject* target() const { return _objTarget.get(); }

    /// The physics world's press on this object's collider.
    void OnPointerDown();

    Ref<SceneObject> _objTarget;
};

}  // namespace horde
