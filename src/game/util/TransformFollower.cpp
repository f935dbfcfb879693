/*
 * Stores the gap to the target when the target is set and again at Start, then reapplies it on
 * each update.
 */
#include "game/util/TransformFollower.h"

namespace horde {

Transform* TransformFollower::target() const {
    SceneObject* o = _trfTarget.get();
    return o ? &o->transform() : nullptr;
}

void TransformFollower::SetTarget(Transform* newTarget) {
    _trfTarget = newTarget ? &newTarget->sceneObject() : nullptr;
    CaptureOffset();
}

void TransformFollower::CaptureOffset() {
    // Without a target the previous offset stays.
    if (Transform* t = target()) _offset = transform().position() - t->position();
}

void TransformFollower::UpdatePosition() {
    Transform* t = target();
    if (!t) {
        if (AutoDisableWhenTargetIsNull && sceneObject().activeSelf()) sceneObject().SetActive(false);
        return;
    }
    // With the target at x 10 and an offset of 2, the object sits at x 12.
    transform().SetPosition(IgnoreOffset ? t->position() : t->position() + _offset);
}

}  // namespace horde
