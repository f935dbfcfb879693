/*
 * Keeps a collider registered with the physics world while it is enabled; changes made meanwhile
 * only mark its object for rebuilding.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace horde {

Collider::~Collider() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    Changed();
}

void Collider::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = sceneObject().GetComponent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() {
    _world = &engine().Service<PhysicsWorld>();
    _world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (!_world) return;
    _world->RemoveCollider(*this);
    // Cleared so that the destructor does not remove the collider again.
    _world = nullptr;
}

// Without a world nothing is lost: AddCollider marks the object dirty, so earlier values are read
// then.
void Collider::Changed() {
    if (_world) _world->MarkChanged(*this);
}

}  // namespace horde
