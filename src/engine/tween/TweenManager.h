#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace horde {

/// The value types a tween can drive; colours are vec4, rotations quaternions (slerped).
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

/// Owns and advances every tween of one engine. The engine calls `Update` once per frame at its
/// tween stage; everything else (creation, kills, queries) may happen at any time on the main
/// thread, including from inside tween callbacks. Time rules are in the notes at the end.
class TweenManager {
public:
    /// Seconds of slack when accumulated time is compared with a delay, a cycle or the end, so
    /// that float rounding in frame times never costs a frame (9 steps of 1/60 s end 0.15 s).
    static constexpr double TimeEpsilon = 1e-4;

    TweenManager() = default;
    ~TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Tweens from the value `getter` returns when the tween starts (after its delay) to `end`.
    /// `target` only identifies the tween for KillTweensOf/IsTweening; it is never dereferenced.
    /// T is taken from `end`: write `1.f`, not `1`.
    template <TweenValue T>
    TweenHandle To(const void* target, std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration) {
        assert(getter && "Tween created without a getter: pass one, or a fixed start value");
        assert(setter && "Tween created without a setter: pass the function that applies values");
        return Create(target, TweenGetter(std::in_place_type<std::function<T()>>, std::move(getter)),
                      TweenSetter(std::in_place_type<std::function<void(T)>>, std::move(setter)), glm::vec4(0.f), false,
                      Pack(end), duration);
    }

    /// Tweens from the fixed value `from` to `end`; every Restart cycle begins at `from` again
    /// (a counting number, a fade that must start from 0 whatever the alpha is).
    template <TweenValue T>
    TweenHandle To(const void* target, const std::type_identity_t<T>& from,
                   std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration) {
        assert(setter && "Tween created without a setter: pass the function that applies values");
        return Create(target, TweenGetter(), TweenSetter(std::in_place_type<std::function<void(T)>>, std::move(setter)),
                      Pack(from), true, Pack(end), duration);
    }

    /// Advances every tween that existed when the call began: real-time ones by `unscaledDt`,
    /// the others by `scaledDt` (seconds). Not re-entrant: never call it from a tween callback.
    void Update(float scaledDt, float unscaledDt);

    /// Cancels every tween of `target` and returns how many. With `complete` each value jumps to
    /// its end first; completion callbacks never run either way.
    int KillTweensOf(const void* target, bool complete = false);
    /// Cancels every tween silently (no jump, no callbacks).
    void KillAll();
    bool IsTweening(const void* target) const;
    /// Tweens that are running or waiting out their delay.
    int activeCount() const;

private:
    friend class TweenHandle;

    // Slots live in fixed chunks so that a tween's record, and the callback running from it,
    // stay put while callbacks create more tweens.
    static constexpr std::uint32_t ChunkSize = 64;

    static glm::vec4 Pack(float v) { return {v, 0.f, 0.f, 0.f}; }
    static glm::vec4 Pack(const glm::vec2& v) { return {v, 0.f, 0.f}; }
    static glm::vec4 Pack(const glm::vec3& v) { return {v, 0.f}; }
    static glm::vec4 Pack(const glm::vec4& v) { return v; }
    static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

    static bool IsRunning(const Tween& tw);

    TweenHandle Create(const void* target, TweenGetter getter, TweenSetter setter, const glm::vec4& start,
                       bool hasFixedStart, const glm::vec4& end, float duration);
    Tween& Slot(std::uint32_t index) { return _chunks[index / ChunkSize][index % ChunkSize]; }
    const Tween& Slot(std::uint32_t index) const { return _chunks[index / ChunkSize][index % ChunkSize]; }
    Tween* Find(std::uint32_t index, std::uint32_t generation);
    void Step(Tween& tw, float dt);
    void Kill(Tween& tw, bool complete);
    void MarkDead(Tween& tw);
    void Compact();

    std::vector<std::unique_ptr<Tween[]>> _chunks;
    std::uint32_t _slotCount = 0;
    /// Slots of live and dead-but-not-yet-recycled tweens, in creation order (the stepping order).
    std::vector<std::uint32_t> _active;
    std::vector<std::uint32_t> _free;
    bool _updating = false;
    bool _hasDead = false;
};

}  // namespace horde

// Notes on time.
// - A tween created during frame N (before or inside the tween stage) takes its first step at
//   the next Update that begins after its creation, by that frame's whole dt. Tweens created by a
//   callback inside Update therefore wait for the next Update.
// - Elapsed time runs from creation. While elapsed < delay nothing is written. The first step at
//   or past the delay reads the start value (getter tweens) and writes the eased value for the
//   time beyond the delay, so a tween that has to begin from what the previous tween left (a
//   fade out chained after a fade in) reads the value at start, not at creation.
// - With delay d, duration t and n cycles the tween completes on the first Update where elapsed
//   >= d + t * n (minus TimeEpsilon); that step writes exactly the end value, then OnUpdate, then
//   OnComplete run. Time beyond the end is dropped. Duration 0 completes on its first step.
// - A cycle boundary that falls on a step shows the next cycle's start: a Restart tween from 0
//   shows 0 there, a Yoyo tween shows the turning value.
// - Yoyo cycles play the forward curve backwards in time, so an OutQuart fade eases in on the
//   way back and the value never jumps at a turn.
// - A step with zero dt on a started tween writes nothing and calls nothing (time scale 0).
// - Jumping to the end on a kill writes the value the last cycle would end on: the end value
//   for Restart, the start value after an even number of Yoyo cycles, the accumulated end for
//   Incremental. An endless tween jumps to its end value (Restart, Yoyo) or to the end of the
//   cycle it is in (Incremental). A tween still in its delay reads its start value first.
// - A tween whose watch has expired is dropped at its next step or kill without a write.
