/*
 * Holds a capsule's dimensions and axis; each setter reports to the physics world so the shape is
 * rebuilt.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cassert>

namespace horde {

CapsuleCollider::CapsuleCollider(float radius, float height, const glm::vec3& center, Axis axis)
    : Collider(ColliderShape::Capsule) {
    SetRadius(radius);
    SetHeight(height);
    SetCenter(center);
    SetAxis(axis);
}

void CapsuleCollider::SetRadius(float radius) {
    assert(radius >= 0.f && "CapsuleCollider radius must not be negative");
    _radius = radius;
    Changed();
}

// At unit scale, radius 0.5 and height 2 leave a cylinder 1 long between the caps.
void CapsuleCollider::SetHeight(float height) {
    assert(height >= 0.f && "CapsuleCollider height must not be negative");
    _height = height;
    Changed();
}

void CapsuleCollider::SetAxis(Axis axis) {
    _axis = axis;
    Changed();
}

}  // namespace horde
