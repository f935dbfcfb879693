/*
 * Switches a ragdoll on through its root bone's object and throws it through its listed bodies,
 * skipping empty references.
 */
#include "game/creatures/RagdollController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace horde {

Transform* RagdollController::trfBoneRoot() const {
    SceneObject* root = _trfBoneRoot.get();
    return root ? &root->transform() : nullptr;
}

void RagdollController::Activate() {
    if (SceneObject* root = _trfBoneRoot.get()) root->SetActive(true);
}

// Works from _rigidBodies alone, so a bone whose body is not in that list gets no push.
void RagdollController::ApplyExplosionForce(glm::vec3 explosionSourcePos) {
    for (const auto& ref : _rigidBodies) {
        if (Rigidbody* body = ref.get()) {
            body->AddExplosionForce(ExplosionForce, explosionSourcePos, ExplosionRadius);
        }
    }
}

}  // namespace horde
