#pragma once

#include <vector>

namespace horde {

class Transform;

/// Operations on an object's transform and its children.
class TransformExtension {
public:
    /// Local position zero, rotation none, scale one: a model placed exactly on its parent.
    static void ResetLocal(Transform& transform);
    /// Parents `transform` under `parent` and resets its local position, rotation and scale.
    static void SetParentOrigin(Transform& transform, Transform* parent);
    /// Gives the object and its whole subtree the layer, depth first in child order.
    static void SetLayerRecursively(Transform& transform, int layer);
    /// Destroys every direct child (with its own children) at the end of the frame.
    static void DeleteAllChildren(Transform& thisTransform);
    /// The same, but keeps the children listed in `exceptions`.
    static void DeleteAllChildren(Transform& thisTransform, const std::vector<Transform*>& exceptions);
    /// Deactivates every direct child; they stay in place.
    static void DisableAllChildren(Transform& thisTransform);
};

}  // namespace horde
