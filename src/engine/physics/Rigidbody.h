#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace horde {

class PhysicsWorld;
struct PhysicsObject;

/// How a push given to AddForce becomes a change of velocity.
enum class ForceMode {
    Force,           // newtons, acting for one fixed step (1/60 s); mass matters
    Acceleration,    // metres per second squared for one fixed step; mass ignored
    Impulse,         // newton seconds, at once; mass matters
    VelocityChange,  // metres per second, at once; mass ignored
};

/// Makes its object a rigid body, shaped by the colliders on the same object (colliders on
/// children stay separate). A kinematic body follows its transform and pushes simulated bodies
/// out of its way; a simulated one falls, collides and drives its transform after the physics
/// stage. Forces on a kinematic body are ignored.
///
/// A body on an inactive object (a ragdoll not yet switched on) keeps the velocity it is given
/// and starts with it when the object becomes active.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// Kilograms; only the ratio between bodies matters to contacts and joints.
    float mass() const { return _mass; }
    void SetMass(float mass);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear and angular damping, per second (0 = none).
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);

    /// Metres per second, in world space.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    /// True while the simulation has put the body to rest; any force wakes it.
    bool isSleeping() const;
    void WakeUp();

    /// Pushes through the centre of mass.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes at a world point, which also spins the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    /// A blast at `explosionPosition`: a push of `explosionForce` away from the centre at the
    /// point of the body's colliders nearest to it, falling off linearly to nothing at
    /// `explosionRadius` (measured to that nearest point; no push beyond it). A positive
    /// `upwardsModifier` moves the centre that far down for the direction only, lifting the body.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldState;

    /// Velocity change and mass-weighted impulse for one push in `mode`.
    glm::vec3 ToImpulse(const glm::vec3& force, ForceMode mode) const;

    float _mass = 1.f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    // The state kept while the body is out of the world; the world owns it while in.
    glm::vec3 _velocity{0.f};
    glm::vec3 _angularVelocity{0.f};
    PhysicsWorld* _world = nullptr;
    PhysicsObject* _binding = nullptr;  // the world's record of this object, while in the world
};

}  // namespace horde
