/*
 * Stores a sphere collider's radius; the constructor uses the setter too, so the assertion and the
 * `Changed` call cover both.
 */
#include "engine/physics/SphereCollider.h"

#include <cassert>

namespace horde {

SphereCollider::SphereCollider(float radius, const glm::vec3& center) : Collider(ColliderShape::Sphere) {
    SetRadius(radius);
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    assert(radius >= 0.f && "SphereCollider radius must not be negative");
    _radius = radius;
    Changed();
}

}  // namespace horde
