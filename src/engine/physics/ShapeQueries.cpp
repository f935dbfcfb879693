/*
 * Answers exact geometric questions about one placed shape: where a ray first enters it, which of
 * its points is nearest to a given point, and whether a sphere touches it. The ray query picks a
 * helper by the shape's kind, and each helper writes its outputs only when it reports a hit. The
 * sphere test builds on the nearest point, and a capsule is handled through its core segment. No
 * state is kept between calls.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace horde {

namespace {

glm::vec3 ClosestOnSegment(const WorldShape& s, const glm::vec3& p) {
    // Needs a unit axis and a half segment that is not negative. With a half segment of 1, a point
    // 3 along the axis clamps to the cap centre at 1.
    const float along = std::clamp(glm::dot(p - s.center, s.axis), -s.halfSegment, s.halfSegment);
    return s.center + s.axis * along;
}

// Smaller root of |o + t d - c|^2 = r^2 for unit d, or false when the line misses.
bool EnterSphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    // From 5 away, heading straight at a sphere of radius 1: b = -5, disc = 25 - 24 = 1, t = 5 - 1
    // = 4. A negative t is still returned as true, so callers must check its sign.
    const float disc = b * b - (glm::dot(m, m) - r * r);
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return true;
}

bool RayBox(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
            glm::vec3& normal) {
    // In the box's own frame its faces line up with the axes. Rotation keeps lengths, so t is
    // still a world distance.
    const glm::quat inv = glm::conjugate(s.rotation);
    const glm::vec3 o = inv * (origin - s.center);
    const glm::vec3 d = inv * dir;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        // Dividing by a component this small would give infinities, or NaN for an origin on the
        // slab's face.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h || o[i] > h) return false;  // parallel to this slab and outside it
            continue;
        }
        float t0 = (-h - o[i]) / d[i];
        float t1 = (h - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside the box only once it has entered every slab, so the latest entry
        // counts. Slabs spanning 2 to 4 and 3 to 6 give an entry at 3.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    // Entering behind the origin means the origin is inside (or the box is behind).
    if (enterAxis < 0 || tEnter <= 0.f || tEnter > maxDistance) return false;
    glm::vec3 n(0.f);
    // The normal faces against the ray: one travelling towards +x enters through the -x face.
    n[enterAxis] = d[enterAxis] > 0.f ? -1.f : 1.f;
    distance = tEnter;
    normal = s.rotation * n;
    return true;
}

bool RaySphere(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
               glm::vec3& normal) {
    float t;
    if (!EnterSphere(s.center, s.radius, origin, dir, t)) return false;
    if (t <= 0.f || t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(origin + dir * t - s.center);
    return true;
}

bool RayCapsule(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
                glm::vec3& normal) {
    const glm::vec3 fromAxis = origin - ClosestOnSegment(s, origin);
    if (glm::dot(fromAxis, fromAxis) <= s.radius * s.radius) return false;  // starts inside
    // The capsule is the union of a finite cylinder and two spheres, and the origin is outside
    // all three, so the first entry into the union is the first entry into any of them. The
    // cylinder's flat ends lie inside the spheres and need no test of their own.
    float best = std::numeric_limits<float>::infinity();
    const glm::vec3 m = origin - s.center;
    const float md = glm::dot(m, s.axis);
    const float dd = glm::dot(dir, s.axis);
    // Without their parts along the axis, the vectors reduce the cylinder to a circle. dPerp is
    // not unit length, so the quadratic keeps its factor a.
    const glm::vec3 mPerp = m - s.axis * md;
    const glm::vec3 dPerp = dir - s.axis * dd;
    const float a = glm::dot(dPerp, dPerp);
    // A ray parallel to the axis can enter only through a cap.
    if (a > 1e-12f) {
        const float b = glm::dot(mPerp, dPerp);
        const float disc = b * b - a * (glm::dot(mPerp, mPerp) - s.radius * s.radius);
        if (disc >= 0.f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = md + dd * t;
            // Beyond the half segment the infinite cylinder is not part of the capsule; the caps
            // decide there.
            if (t > 0.f && std::abs(y) <= s.halfSegment) best = t;
        }
    }
    for (float side : {-1.f, 1.f}) {
        float t;
        if (EnterSphere(s.center + s.axis * (side * s.halfSegment), s.radius, origin, dir, t) && t > 0.f) {
            best = std::min(best, t);
        }
    }
    if (!(best <= maxDistance)) return false;
    const glm::vec3 p = origin + dir * best;
    distance = best;
    normal = glm::normalize(p - ClosestOnSegment(s, p));
    return true;
}

}  // namespace

bool RayIntersectsShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        float& distance, glm::vec3& normal) {
    switch (shape.kind) {
        case ColliderShape::Box: return RayBox(shape, origin, direction, maxDistance, distance, normal);
        case ColliderShape::Sphere: return RaySphere(shape, origin, direction, maxDistance, distance, normal);
        case ColliderShape::Capsule: return RayCapsule(shape, origin, direction, maxDistance, distance, normal);
    }
    return false;
}

glm::vec3 ClosestPointOnShape(const WorldShape& shape, const glm::vec3& point) {
    switch (shape.kind) {
        case ColliderShape::Box: {
            const glm::vec3 local = glm::conjugate(shape.rotation) * (point - shape.center);
            return shape.center + shape.rotation * glm::clamp(local, -shape.halfExtents, shape.halfExtents);
        }
        case ColliderShape::Sphere:
        case ColliderShape::Capsule: {
            const glm::vec3 core = shape.kind == ColliderShape::Sphere ? shape.center : ClosestOnSegment(shape, point);
            const glm::vec3 out = point - core;
            const float len2 = glm::dot(out, out);
            // This also catches a point on the core itself, where the division below would be by
            // zero.
            if (len2 <= shape.radius * shape.radius) return point;
            return core + out * (shape.radius / std::sqrt(len2));
        }
    }
    return point;
}

bool SphereOverlapsShape(const WorldShape& shape, const glm::vec3& center, float radius) {
    // The gap is zero when the centre lies inside the shape, so that counts as overlap.
    const glm::vec3 gap = ClosestPointOnShape(shape, center) - center;
    return glm::dot(gap, gap) <= radius * radius;
}

}  // namespace horde
