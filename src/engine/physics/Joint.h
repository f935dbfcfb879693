#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class PhysicsWorld;
class Rigidbody;
struct JointRecord;

/// Angular limits of a ball-and-socket joint, in degrees to either side of the rest pose.
struct JointLimits {
    float swing1 = 45.f;  // about the swing axis
    float swing2 = 45.f;  // about the axis across both twist and swing axes
    float twist = 30.f;   // about the twist axis
};

/// Ties the Rigidbody on its own object to `connectedBody` (or to a fixed point in the world
/// when there is none) at `anchor`, as a ragdoll's shoulder or knee: the two may swing and twist
/// within the limits but not separate. The rest pose is the pose of both bodies when the joint
/// connects: when it finds both in the world (a ragdoll's pose when it is switched on), and again
/// after a change to the joint or to either body. Connected bodies do not collide with each
/// other. A kinematic body takes part only if it has a collider of its own.
class Joint : public Component {
public:
    Joint() = default;
    ~Joint() override;

    Rigidbody* connectedBody() const { return _connectedBody.get(); }
    void SetConnectedBody(Rigidbody* body);
    /// In this object's local space.
    glm::vec3 anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    /// The twist axis and the swing axis, in this object's local space.
    glm::vec3 axis() const { return _axis; }
    glm::vec3 swingAxis() const { return _swingAxis; }
    void SetAxes(const glm::vec3& axis, const glm::vec3& swingAxis);
    const JointLimits& limits() const { return _limits; }
    void SetLimits(const JointLimits& limits);
    /// True while the constraint acts in the world (both bodies there).
    bool isConnected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldState;
    void Changed();

    Ref<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.f};
    glm::vec3 _axis{1.f, 0.f, 0.f};
    glm::vec3 _swingAxis{0.f, 1.f, 0.f};
    JointLimits _limits;
    PhysicsWorld* _world = nullptr;
    JointRecord* _record = nullptr;
};

}  // namespace horde
