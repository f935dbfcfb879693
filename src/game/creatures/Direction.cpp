/*
 * Vector and rotation arithmetic for turning units; LookRotation normalises `dir` unchecked, so
 * callers must rule out a zero one, as SetForward does.
 */
#include "game/creatures/Direction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace horde {

glm::vec3 Direction::Unit(glm::vec3 d) {
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : glm::vec3(0.f);
}

glm::vec3 Direction::Flat(glm::vec3 d) {
    d.y = 0.f;
    return Unit(d);
}

glm::quat Direction::LookRotation(glm::vec3 dir, glm::vec3 up) {
    dir = glm::normalize(dir);
    // With `dir` straight up or down the cross product would vanish, so +z stands in for `up`.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    return glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir));
}

void Direction::SetForward(Transform& t, glm::vec3 forward) {
    if (glm::dot(forward, forward) > 1e-10f) t.SetRotation(LookRotation(forward, Up));
}

// The yaw is measured from +z: (1, 0, 0) gives 90 degrees.
void Direction::FaceFlat(Transform& t, glm::vec3 f) { t.SetRotation(glm::angleAxis(std::atan2(f.x, f.z), Up)); }

float Direction::AngleBetween(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)));
}

}  // namespace horde
