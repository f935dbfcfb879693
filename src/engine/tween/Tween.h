#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"

namespace horde {

/// How a tween with more than one cycle plays the later ones.
enum class LoopType {
    Restart,      ///< every cycle runs from the start value to the end value again
    Yoyo,         ///< cycles alternate forwards and backwards (back and forth)
    Incremental,  ///< every cycle continues from where the last ended, by the same difference
};

/// What a tween interpolates. Indexes of `TweenGetter`/`TweenSetter` follow this order.
enum class TweenKind : std::uint8_t { None, Float, Vec2, Vec3, Vec4, Quat };

using TweenGetter = std::variant<std::monostate, std::function<float()>, std::function<glm::vec2()>,
                                 std::function<glm::vec3()>, std::function<glm::vec4()>, std::function<glm::quat()>>;
using TweenSetter =
    std::variant<std::monostate, std::function<void(float)>, std::function<void(glm::vec2)>,
                 std::function<void(glm::vec3)>, std::function<void(glm::vec4)>, std::function<void(glm::quat)>>;

/// The record of one tween, kept in the manager's pool and reused once the tween has died.
/// Only `TweenManager` and `TweenHandle` touch it. Every value is stored as a vec4 whatever its
/// kind (a quaternion as x, y, z, w) so the stepping code has one path.
struct Tween {
    enum class State : std::uint8_t { Free, Live, Dead };

    State state = State::Free;
    TweenKind kind = TweenKind::None;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool started = false;
    bool hasFixedStart = false;
    bool watched = false;
    /// Bumped whenever the tween dies, so handles to an earlier occupant of the slot read inactive.
    std::uint32_t generation = 0;
    /// Cycles to play; negative plays without end.
    int loops = 1;
    float duration = 0.f;
    float delay = 0.f;
    /// Seconds since creation, delay included. Double so long endless tweens stay on their cycle.
    double elapsed = 0.0;
    /// The manager's update count at creation: a tween born during an Update waits for the next.
    std::uint64_t birth = 0;

    const void* target = nullptr;
    std::weak_ptr<const void> watch;
    glm::vec4 start{0.f};
    glm::vec4 end{0.f};
    TweenGetter getter;
    TweenSetter setter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

}  // namespace horde
