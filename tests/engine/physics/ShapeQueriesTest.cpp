/*
 * Checks ray hits and sphere overlaps against single shapes built by hand, with no physics world
 * around them. The three builders fill a WorldShape with the fields that suit its kind, and tables
 * of such shapes are run through RayIntersectsShape and SphereOverlapsShape. The expected
 * distances come from plain geometry, and several cases lie just either side of a surface to pin
 * down where it is.
 */
#include "engine/physics/ShapeQueries.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"

namespace horde {
namespace {

// half is measured from the centre, so {1, 1, 1} is a box 2 wide. Angles are in degrees, turned
// into a rotation the way Transform does it.
WorldShape Box(glm::vec3 center, glm::vec3 half, glm::vec3 eulerDegrees = glm::vec3(0.f)) {
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.center = center;
    s.halfExtents = half;
    s.rotation = Transform::Euler(eulerDegrees);
    return s;
}
WorldShape Sphere(glm::vec3 center, float radius) {
    WorldShape s;
    s.kind = ColliderShape::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}
// Caps' centres at center +- axis * halfSegment.
WorldShape Capsule(glm::vec3 center, glm::vec3 axis, float radius, float halfSegment) {
    // The axis may be given at any length but zero, which cannot be normalized. End to end the
    // capsule measures 2 * (halfSegment + radius), so 1 and 0.5 make it 3 long.
    WorldShape s;
    s.kind = ColliderShape::Capsule;
    s.center = center;
    s.axis = glm::normalize(axis);
    s.radius = radius;
    s.halfSegment = halfSegment;
    return s;
}

TEST(ShapeQueries, RaysEnterShapesAtTheirSurfaceWithItsOutwardNormal) {
    // Half the diagonal of a 2 by 2 square. The box turned by 45 degrees has its near edge at 5 -
    // 1.414 = 3.586, and a ray 0.2 beside that edge meets the sloping face 0.2 later, at 3.786.
    const float r2 = std::sqrt(2.f);
    struct Case {
        WorldShape shape;
        glm::vec3 origin, direction;
        float maxDistance;
        bool hits;
        // Distance and normal count only for cases that hit; the misses fill in zeros that are not
        // compared.
        float distance;
        glm::vec3 normal;
        const char* reason;
    };
    // Off centre by 0.6 on a unit sphere, the ray enters sqrt(1 - 0.36) = 0.8 before the centre,
    // at 4.2. The capsule's top cap is centred at y = 1, so a ray at 1.3 passes 0.3 above that and
    // enters sqrt(0.25 - 0.09) = 0.4 early, at 4.6. A ray that starts inside a shape counts as a
    // miss.
    const std::vector<Case> cases = {
        {Box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, 100.f, true, 4.f, {-1, 0, 0}, "box face"},
        {Box({5, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         {0, 0, 0.2f},
         {1, 0, 0},
         100.f,
         true,
         5.f - r2 + 0.2f,
         {-1 / r2, 0, 1 / r2},
         "turned box: the face beside its near edge"},
        {Box({5, 0, 0}, {1, 1, 1}), {0, 1.5f, 0}, {1, 0, 0}, 100.f, false, 0.f, {}, "passes over the box"},
        {Box({5, 0, 0}, {1, 1, 1}), {5, 0, 0}, {1, 0, 0}, 100.f, false, 0.f, {}, "starts inside: no hit"},
        {Box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, 3.9f, false, 0.f, {}, "stops short of the face"},
        {Box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {-1, 0, 0}, 100.f, false, 0.f, {}, "box behind the origin"},
        {Sphere({0, 5, 0}, 1.f), {0, 0, 0}, {0, 1, 0}, 100.f, true, 4.f, {0, -1, 0}, "sphere, head on"},
        {Sphere({0, 5, 0}, 1.f), {0.6f, 0, 0}, {0, 1, 0}, 100.f, true, 4.2f, {0.6f, -0.8f, 0}, "sphere, off centre"},
        {Sphere({0, 5, 0}, 1.f), {0, 5.5f, 0}, {0, 1, 0}, 100.f, false, 0.f, {}, "starts inside the sphere"},
        {Capsule({0, 0, 5}, {0, 1, 0}, 0.5f, 1.f),
         {0, 0.5f, 0},
         {0, 0, 1},
         100.f,
         true,
         4.5f,
         {0, 0, -1},
         "upright capsule's side"},
        {Capsule({0, 0, 5}, {0, 1, 0}, 0.5f, 1.f),
         {0, 1.3f, 0},
         {0, 0, 1},
         100.f,
         true,
         5.f - 0.4f,
         {0, 0.6f, -0.8f},
         "its top cap"},
        {Capsule({0, 0, 5}, {0, 1, 0}, 0.5f, 1.f),
         {0, 1.6f, 0},
         {0, 0, 1},
         100.f,
         false,
         0.f,
         {},
         "just over the top cap"},
        {Capsule({0, 5, 0}, {0, 1, 0}, 0.5f, 1.f),
         {0, 0, 0},
         {0, 1, 0},
         100.f,
         true,
         3.5f,
         {0, -1, 0},
         "along the axis, into the bottom cap"},
        {Capsule({0, 0, 5}, {1, 0, 0}, 0.5f, 2.f),
         {1.5f, 0, 0},
         {0, 0, 1},
         100.f,
         true,
         4.5f,
         {0, 0, -1},
         "lying capsule's side"},
        {Capsule({0, 0, 0}, {0, 1, 0}, 0.5f, 1.f),
         {0, 0, 0.2f},
         {0, 0, 1},
         100.f,
         false,
         0.f,
         {},
         "starts inside the capsule"},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a hit that leaves the distance unwritten shows up.
        float distance = -1.f;
        glm::vec3 normal(0.f);
        const bool hit =
            RayIntersectsShape(c.shape, c.origin, glm::normalize(c.direction), c.maxDistance, distance, normal);
        // An assert, since after a wrong answer here the distance and normal would mean nothing.
        ASSERT_EQ(hit, c.hits) << c.reason;
        if (!hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.reason;
        EXPECT_NEAR(glm::length(normal - c.normal), 0.f, 1e-4f) << c.reason;
    }
}

// The box at {2, 2, 0} is nearest at {1, 1, 0}, 1.414 away. The capsule's segment runs from z = 2
// to 6, so its cap begins at 2 - 0.5 = 1.5. A centre inside the box is at distance 0, so even a
// small radius overlaps.
TEST(ShapeQueries, SpheresOverlapShapesByTheirNearestPoint) {
    struct Case {
        WorldShape shape;
        float radius;
        bool overlaps;
        const char* reason;
    };
    // The query sphere sits at the origin each time.
    const std::vector<Case> cases = {
        {Box({3, 0, 0}, {1, 5, 5}), 2.01f, true, "a big box whose face is 2 away"},
        {Box({3, 0, 0}, {1, 5, 5}), 1.99f, false, "just short of that face"},
        {Box({2, 2, 0}, {1, 1, 1}), 1.5f, true, "a box's corner at 1.41"},
        {Box({2, 2, 0}, {1, 1, 1}), 1.4f, false, "short of the corner"},
        {Box({0, 0, 0}, {3, 3, 3}), 0.1f, true, "inside a box"},
        {Capsule({0, 0, 4}, {0, 0, 1}, 0.5f, 2.f), 1.51f, true, "a capsule's cap 1.5 away, its centre 4"},
        {Capsule({0, 0, 4}, {0, 0, 1}, 0.5f, 2.f), 1.49f, false, "short of the cap"},
        {Sphere({0, 3, 0}, 1.f), 2.01f, true, "a sphere's surface at 2"},
        {Sphere({0, 3, 0}, 1.f), 1.99f, false, "short of the sphere"},
    };
    for (const Case& c : cases) EXPECT_EQ(SphereOverlapsShape(c.shape, {0, 0, 0}, c.radius), c.overlaps) << c.reason;
}

}  // namespace
}  // namespace horde
