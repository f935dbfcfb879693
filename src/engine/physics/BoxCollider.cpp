/*
 * Holds a box's edge lengths and reports each change to the physics world.
 */
#include "engine/physics/BoxCollider.h"

#include <cassert>

namespace horde {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : Collider(ColliderShape::Box) {
    SetSize(size);
    SetCenter(center);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    // Zero is allowed: the world raises each half extent to at least 0.001.
    assert(size.x >= 0.f && size.y >= 0.f && size.z >= 0.f &&
           "BoxCollider size must not be negative: mirror with the scale instead");
    _size = size;
    Changed();
}

}  // namespace horde
