#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

/// Keeps its own object at the position of another object (a camera container on the boss, the
/// target sign on a zombie). Only the position follows; rotation and scale stay as they are.
class TransformFollower : public Component {
public:
    /// Deactivate this object while the target is missing.
    bool AutoDisableWhenTargetIsNull = false;
    /// Sit exactly on the target instead of keeping the separation captured with the target.
    bool IgnoreOffset = false;

    void SetTarget(Transform* newTarget);
    void UpdatePosition();
    Transform* target() const;

    void Start() override { CaptureOffset(); }
    void Update() override { UpdatePosition(); }

private:
    void CaptureOffset();

    Ref<SceneObject> _trfTarget;
    glm::vec3 _offset{0.f};
};

}  // namespace horde
