/*
 * Static helpers that reset, re-parent, re-layer, delete or disable objects through their
 * transforms; apart from the layer change, those that handle children loop over direct children
 * alone.
 */
#include "game/util/TransformExtension.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace horde {

void TransformExtension::ResetLocal(Transform& transform) {
    transform.SetLocalPosition(glm::vec3(0.f));
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    transform.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    transform.SetLocalScale(glm::vec3(1.f));
}

void TransformExtension::SetParentOrigin(Transform& transform, Transform* parent) {
    transform.SetParent(parent, false);
    // Comes after the parenting, since local values are relative to the new parent.
    ResetLocal(transform);
}

void TransformExtension::SetLayerRecursively(Transform& transform, int layer) {
    transform.sceneObject().SetLayer(layer);
    for (std::size_t i = 0; i < transform.childCount(); ++i) SetLayerRecursively(*transform.GetChild(i), layer);
}

void TransformExtension::DeleteAllChildren(Transform& thisTransform) { DeleteAllChildren(thisTransform, {}); }

void TransformExtension::DeleteAllChildren(Transform& thisTransform, const std::vector<Transform*>& exceptions) {
    // Copy first: destruction is deferred, but a caller may re-parent children while we walk.
    std::vector<Ref<SceneObject>> children;
    children.reserve(thisTransform.childCount());
    for (std::size_t i = 0; i < thisTransform.childCount(); ++i) {
        // Refs rather than raw pointers, so an entry whose object has gone meanwhile reads as null
        // and is skipped below.
        children.emplace_back(&thisTransform.GetChild(i)->sceneObject());
    }
    for (auto& child : children) {
        SceneObject* obj = child.get();
        if (!obj) continue;
        // Exceptions are matched by address against direct children; listing a deeper descendant
        // does not save it from its parent's destruction.
        if (std::find(exceptions.begin(), exceptions.end(), &obj->transform()) != exceptions.end()) continue;
        obj->engine().Destroy(obj);
    }
}

void TransformExtension::DisableAllChildren(Transform& thisTransform) {
    for (std::size_t i = 0; i < thisTransform.childCount(); ++i) {
        thisTransform.GetChild(i)->sceneObject().SetActive(false);
    }
}

}  // namespace horde
