#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace horde {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

/// A solid shape on a scene object, seen by ray casts, sphere overlaps, pointer presses and the
/// rigid bodies. It exists in the physics world while it is enabled on an active object; its
/// layer is its object's layer at the moment of each query, so a layer change (also a recursive
/// one) needs no refresh. Dimensions are in the object's local space and follow its scale.
///
/// A collider on an object with a Rigidbody moves with that body; any other collider follows its
/// transform, read at the physics stage.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shape() const { return _shape; }
    /// The shape's centre in the object's local space.
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    /// Queries still see a trigger; bodies pass through it.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// The enabled Rigidbody on this collider's own object, or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape shape) : _shape(shape) {}
    /// Tells the world the shape changed; it is rebuilt before the next query or step.
    void Changed();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldState;

    ColliderShape _shape;
    glm::vec3 _center{0.f};
    bool _isTrigger = false;
    PhysicsWorld* _world = nullptr;  // set while the collider is in the world
};

}  // namespace horde
