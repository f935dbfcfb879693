#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace horde {

class Transform;

/// The direction arithmetic units turn and flee by. Our axes are left-handed: +z is forward,
/// +x to the right, +y up.
class Direction {
public:
    static constexpr glm::vec3 Up{0.f, 1.f, 0.f};

    /// Unit vector of `d`; zero when `d` is too short to have a direction.
    static glm::vec3 Unit(glm::vec3 d);
    /// The horizontal part of `d`, normalised; a vertical or zero `d` gives zero.
    static glm::vec3 Flat(glm::vec3 d);
    /// The rotation whose forward is `dir` and whose up leans to `up`.
    static glm::quat LookRotation(glm::vec3 dir, glm::vec3 up = Up);
    /// Turns `t` to face along `forward`, upright; a zero `forward` leaves it as it is.
    static void SetForward(Transform& t, glm::vec3 forward);
    /// Turns `t` about the vertical alone to face along the horizontal unit vector `f`.
    static void FaceFlat(Transform& t, glm::vec3 f);
    /// Degrees between two directions; zero when either has no length.
    static float AngleBetween(glm::vec3 a, glm::vec3 b);
};

}  // namespace horde
