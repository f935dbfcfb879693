#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace horde {

class TweenManager;

/// A small copyable handle to one tween, for configuring it right after creation and for
/// cancelling it later. Once the tween has completed, been killed or been dropped, every
/// operation is a no-op and `IsActive()` is false, even after its pool slot holds a newer tween.
/// A handle must not outlive its manager (the engine's manager outlives every component).
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    /// Seconds before the tween starts and reads its start value; negative counts as 0.
    TweenHandle SetDelay(float seconds) const;
    /// `loops` cycles in all (so 10 restarts of a 0.2 s tween last 2 s); -1 plays without end and
    /// never completes. 0 counts as 1.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Real-time tweens advance by unscaled time, so they keep moving while time scale 0 pauses.
    TweenHandle SetUpdate(bool realTime = true) const;
    /// Called after every step that changed the value, the last one included.
    TweenHandle OnUpdate(std::function<void()> fn) const;
    /// Called once after the last step of the last cycle; never for a tween that was killed.
    TweenHandle OnComplete(std::function<void()> fn) const;
    /// Ties the tween to an object's lifetime: once `watch` expires the tween is dropped at its
    /// next step without touching its setter or calling anything.
    TweenHandle SetWatch(std::weak_ptr<const void> watch) const;

    /// Cancels the tween. With `complete` its value jumps to where it would end (see the notes in
    /// TweenManager.h) and OnUpdate runs once; OnComplete never runs.
    void Kill(bool complete = false) const;
    bool IsActive() const;

    bool operator==(const TweenHandle& other) const = default;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}
    Tween* live() const;

    TweenManager* _manager = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace horde
