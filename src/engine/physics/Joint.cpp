/*
 * Registers a joint with the physics world while it is enabled; a setter drops the live
 * constraint, and the next flush connects it again from the stored values.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace horde {

Joint::~Joint() {
    if (_world) _world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    Changed();
}

// The axes need not be unit length or perpendicular: the world normalizes the twist axis and
// removes its share from the swing axis.
void Joint::SetAxes(const glm::vec3& axis, const glm::vec3& swingAxis) {
    _axis = axis;
    _swingAxis = swingAxis;
    Changed();
}

void Joint::SetLimits(const JointLimits& limits) {
    _limits = limits;
    Changed();
}

bool Joint::isConnected() const {
    // Constraints are made during a flush, so a joint just enabled or changed would otherwise
    // report false.
    if (_world) _world->Flush();
    return _record && _record->constraint;
}

void Joint::OnEnable() {
    _world = &engine().Service<PhysicsWorld>();
    _world->AddJoint(*this);
}

void Joint::OnDisable() {
    if (!_world) return;
    _world->RemoveJoint(*this);
    _world = nullptr;
}

void Joint::Changed() {
    // Reconnecting takes the bodies' current poses as the new rest pose.
    if (_world) _world->MarkChanged(*this);
}

}  // namespace horde
