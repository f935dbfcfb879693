#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/EngineService.h"

namespace horde {

class Animator;

/// Advances every enabled Animator on an active object at the animation stage, in the order the
/// Animators were created (not the order they were enabled), with the scaled frame time.
///
/// An Animator created or enabled during the stage waits for the next frame: a unit activated
/// by another unit's animation event gets its Start (where it may Play its first state) before
/// its controller enters anything.
class AnimationSystem : public EngineService {
public:
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void OnStage(FrameStage stage, float dt) override;

    /// Animators that exist in this engine, enabled or not.
    std::size_t animatorCount() const { return _animators.size() - _holes; }

private:
    friend class Animator;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Compact();

    std::vector<Animator*> _animators;  ///< creation order; null where one was destroyed
    std::size_t _holes = 0;
    std::uint64_t _stage = 0;  ///< animation stages run so far
    bool _inStage = false;
};

}  // namespace horde
