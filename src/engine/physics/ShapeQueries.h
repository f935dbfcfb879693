#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace horde {

/// One collider's shape placed in the world, the form the exact query tests take. Internal to
/// the physics layer.
struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 center{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 halfExtents{0.f};     // box
    float radius = 0.f;             // sphere, capsule
    float halfSegment = 0.f;        // capsule: half the distance between the centres of its caps
    glm::vec3 axis{0.f, 1.f, 0.f};  // capsule: unit axis in world space
};

/// The first entry of a ray (unit `direction`) into the shape within `maxDistance`. A ray that
/// starts inside or on the shape does not hit it.
bool RayIntersectsShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        float& distance, glm::vec3& normal);
/// The point of the shape (surface or inside) nearest to `point`; `point` itself when inside.
glm::vec3 ClosestPointOnShape(const WorldShape& shape, const glm::vec3& point);
/// True when some part of the shape lies within `radius` of `center` (touching counts).
bool SphereOverlapsShape(const WorldShape& shape, const glm::vec3& center, float radius);

}  // namespace horde
