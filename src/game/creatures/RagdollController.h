#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class Collider;
class Joint;
class Rigidbody;
class SceneObject;
class Transform;

/// The ragdoll of a model: bones with bodies, colliders and joints under a root bone whose
/// object stays inactive until the ragdoll is switched on. Callers disable the Animator first,
/// or it would keep posing the bones.
class RagdollController : public Component {
public:
    /// Strength and reach of the push an airstrike gives every bone.
    static constexpr float ExplosionForce = 100.f;
    static constexpr float ExplosionRadius = 6.f;

    Transform* trfBoneRoot() const;
    /// Switches the ragdoll on by activating its root bone's object.
    void Activate();
    /// Pushes every bone away from `explosionSourcePos`, whether or not the ragdoll is on yet:
    /// an inactive body keeps the velocity and starts with it.
    void ApplyExplosionForce(glm::vec3 explosionSourcePos);

    // --- set in the template ---
    Ref<SceneObject> _trfBoneRoot;
    std::vector<Ref<Collider>> _colliders;
    std::vector<Ref<Rigidbody>> _rigidBodies;
    std::vector<Ref<Joint>> _joints;
};

}  // namespace horde
