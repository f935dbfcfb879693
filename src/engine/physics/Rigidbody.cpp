/*
 * Forwards a body's settings, velocities and pushes to its simulated Bullet body, or keeps them in
 * plain fields while there is none. Setters store the value and mark the body changed, so the
 * Bullet side catches up at the next flush. Pushes flush first, turn the force into an impulse by
 * mode, then apply it to Bullet or add it to the stored velocity. The world pointer is held only
 * between enabling and disabling.
 */
#include "engine/physics/Rigidbody.h"

#include <cassert>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace horde {

namespace {
// Null for a body that is unbound, not yet built or kinematic, so callers need one check before
// falling back to the stored values.
btRigidBody* Simulated(const PhysicsObject* binding) {
    return binding && binding->simulated ? binding->rigid : nullptr;
}
}  // namespace

// Covers a body destroyed while still enabled; after OnDisable the pointer is null and nothing is
// removed twice.
Rigidbody::~Rigidbody() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Pushes outside the simulation divide by the mass, so zero would give infinite or NaN
    // velocities.
    assert(mass > 0.f && "Rigidbody mass must be positive: make the body kinematic to pin it");
    _mass = mass;
    if (_world) _world->MarkChanged(*this);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    if (_world) _world->MarkChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_world) _world->MarkChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    if (_world) _world->MarkChanged(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    if (_world) _world->MarkChanged(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = Simulated(_binding)) return ToGlm(rb->getLinearVelocity());
    // A kinematic body reports zero even if a velocity was stored; the stored one shows again once
    // it stops being kinematic.
    return _isKinematic ? glm::vec3(0.f) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    if (btRigidBody* rb = Simulated(_binding)) {
        rb->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body, which would otherwise stay put.
        rb->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = Simulated(_binding)) return ToGlm(rb->getAngularVelocity());
    return _isKinematic ? glm::vec3(0.f) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    _angularVelocity = angularVelocity;
    if (btRigidBody* rb = Simulated(_binding)) {
        rb->setAngularVelocity(ToBt(angularVelocity));
        rb->activate(true);
    }
}

bool Rigidbody::isSleeping() const {
    btRigidBody* rb = Simulated(_binding);
    return rb && !rb->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = Simulated(_binding)) rb->activate(true);
}

// Force and Acceleration act over one fixed step, the other modes at once. With mass 2, a Force of
// 120 gives impulse 2 and so a velocity change of 1; a VelocityChange of 3 gives impulse 6.
glm::vec3 Rigidbody::ToImpulse(const glm::vec3& force, ForceMode mode) const {
    switch (mode) {
        case ForceMode::Force: return force * PhysicsWorld::FixedTimeStep;
        case ForceMode::Acceleration: return force * (_mass * PhysicsWorld::FixedTimeStep);
        case ForceMode::Impulse: return force;
        case ForceMode::VelocityChange: return force * _mass;
    }
    return force;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) return;
    // A body enabled or changed just before gets its Bullet object here, so the push reaches it.
    if (_world) _world->Flush();
    const glm::vec3 impulse = ToImpulse(force, mode);
    if (btRigidBody* rb = Simulated(_binding)) {
        rb->activate(true);
        rb->applyCentralImpulse(ToBt(impulse));
    } else {
        _velocity += impulse / _mass;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (_isKinematic) return;
    if (_world) _world->Flush();
    const glm::vec3 impulse = ToImpulse(force, mode);
    if (btRigidBody* rb = Simulated(_binding)) {
        rb->activate(true);
        // Bullet wants the point relative to the centre of mass, in world axes; the offset is what
        // produces spin.
        rb->applyImpulse(ToBt(impulse), ToBt(position) - rb->getCenterOfMassPosition());
    } else {
        // Out of the world there is no inertia to turn with; the push goes to the centre.
        _velocity += impulse / _mass;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    // Written as a negation so that a NaN radius is rejected too.
    if (_isKinematic || !(explosionRadius > 0.f)) return;
    if (_world) _world->Flush();
    const btRigidBody* rb = Simulated(_binding);
    const glm::vec3 centreOfMass = rb ? ToGlm(rb->getCenterOfMassPosition()) : transform().position();
    glm::vec3 nearest = centreOfMass;
    if (rb) {
        float best = std::numeric_limits<float>::infinity();
        // The closest point over all the collider shapes decides both the distance and where the
        // push lands; without a simulated body the transform's position stands in.
        for (const ColliderPart& part : _binding->parts) {
            const glm::vec3 p = ClosestPointOnShape(_binding->PartInWorld(part), explosionPosition);
            const float d = glm::length(p - explosionPosition);
            if (d < best) {
                best = d;
                nearest = p;
            }
        }
    }
    const float distance = glm::length(nearest - explosionPosition);
    if (distance > explosionRadius) return;
    // Falls off linearly: force 100 with radius 5 at distance 2 gives 60, and 0 at the rim. The
    // real blast position is used, so the lift does not weaken the push.
    const float strength = explosionForce * (1.f - distance / explosionRadius);
    // The lift comes from pretending the blast went off lower down.
    const glm::vec3 source = explosionPosition - glm::vec3(0.f, upwardsModifier, 0.f);
    glm::vec3 direction = nearest - source;
    // Normalizing a near-zero vector would yield NaN, so a blast at the nearest point pushes
    // towards the centre of mass, or straight up if that coincides too.
    if (glm::dot(direction, direction) < 1e-12f) direction = centreOfMass - source;
    if (glm::dot(direction, direction) < 1e-12f) direction = glm::vec3(0.f, 1.f, 0.f);
    AddForceAtPosition(glm::normalize(direction) * strength, nearest, mode);
}

void Rigidbody::OnEnable() {
    _world = &engine().Service<PhysicsWorld>();
    _world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (!_world) return;
    _world->RemoveBody(*this);
    _world = nullptr;
}

}  // namespace horde
