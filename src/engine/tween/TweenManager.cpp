#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace horde {
namespace {

// Cycle numbers are kept in doubles: an endless tween's count is unbounded.
bool IsOdd(double cycle) { return static_cast<std::int64_t>(cycle) % 2 != 0; }

glm::quat UnpackQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

glm::vec4 Mix(const Tween& tw, const glm::vec4& a, const glm::vec4& b, float e) {
    if (tw.kind == TweenKind::Quat) {
        // Short-way slerp; it extrapolates along the same arc for the overshooting eases.
        const glm::quat q = glm::slerp(UnpackQuat(a), UnpackQuat(b), e);
        return {q.x, q.y, q.z, q.w};
    }
    return a + (b - a) * e;
}

/// Where cycle `cycle` (0-based) ends.
glm::vec4 CycleEnd(const Tween& tw, double cycle) {
    switch (tw.loopType) {
        case LoopType::Restart: break;
        case LoopType::Yoyo: return IsOdd(cycle) ? tw.start : tw.end;
        case LoopType::Incremental:
            if (tw.kind == TweenKind::Quat) break;
            return tw.end + (tw.end - tw.start) * static_cast<float>(cycle);
    }
    return tw.end;
}

/// The value at `t` seconds past the delay, for a tween that has not reached its end.
glm::vec4 ValueAt(const Tween& tw, double t) {
    const double duration = tw.duration;
    if (duration <= 0.0) return CycleEnd(tw, 0.0);
    // The slack puts a boundary that float steps land just short of into the next cycle.
    const double cycle = std::floor((t + TweenManager::TimeEpsilon) / duration);
    const double local = std::clamp(t - cycle * duration, 0.0, duration);
    const float p = static_cast<float>(local / duration);
    switch (tw.loopType) {
        case LoopType::Restart: break;
        case LoopType::Yoyo:
            if (IsOdd(cycle)) return Mix(tw, tw.start, tw.end, EvaluateEase(tw.ease, 1.f - p));
            break;
        case LoopType::Incremental:
            if (tw.kind != TweenKind::Quat) {
                const glm::vec4 offset = (tw.end - tw.start) * static_cast<float>(cycle);
                return Mix(tw, tw.start + offset, tw.end + offset, EvaluateEase(tw.ease, p));
            }
            break;
    }
    return Mix(tw, tw.start, tw.end, EvaluateEase(tw.ease, p));
}

/// Where a kill that jumps to the end puts the value.
glm::vec4 JumpValue(const Tween& tw) {
    if (tw.loops >= 0) return CycleEnd(tw, tw.loops - 1);
    if (tw.loopType != LoopType::Incremental || tw.duration <= 0.f) return tw.end;
    const double t = std::max(0.0, tw.elapsed - tw.delay);
    return CycleEnd(tw, std::floor((t + TweenManager::TimeEpsilon) / tw.duration));
}

void ReadStart(Tween& tw) {
    switch (tw.kind) {
        case TweenKind::None: break;
        case TweenKind::Float: tw.start = {std::get<1>(tw.getter)(), 0.f, 0.f, 0.f}; break;
        case TweenKind::Vec2: tw.start = {std::get<2>(tw.getter)(), 0.f, 0.f}; break;
        case TweenKind::Vec3: tw.start = {std::get<3>(tw.getter)(), 0.f}; break;
        case TweenKind::Vec4: tw.start = std::get<4>(tw.getter)(); break;
        case TweenKind::Quat: {
            const glm::quat q = std::get<5>(tw.getter)();
            tw.start = {q.x, q.y, q.z, q.w};
            break;
        }
    }
}

void Apply(Tween& tw, const glm::vec4& v) {
    switch (tw.kind) {
        case TweenKind::None: break;
        case TweenKind::Float: std::get<1>(tw.setter)(v.x); break;
        case TweenKind::Vec2: std::get<2>(tw.setter)(glm::vec2(v)); break;
        case TweenKind::Vec3: std::get<3>(tw.setter)(glm::vec3(v)); break;
        case TweenKind::Vec4: std::get<4>(tw.setter)(v); break;
        case TweenKind::Quat: std::get<5>(tw.setter)(UnpackQuat(v)); break;
    }
}

}  // namespace

bool TweenManager::IsRunning(const Tween& tw) {
    return tw.state == Tween::State::Live && !(tw.watched && tw.watch.expired());
}

TweenHandle TweenManager::Create(const void* target, TweenGetter getter, TweenSetter setter, const glm::vec4& start,
                                 bool hasFixedStart, const glm::vec4& end, float duration) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_slotCount % ChunkSize == 0) _chunks.push_back(std::make_unique<Tween[]>(ChunkSize));
        index = _slotCount++;
    }
    Tween& tw = Slot(index);
    tw.state = Tween::State::Live;
    tw.kind = static_cast<TweenKind>(setter.index());
    tw.target = target;
    tw.getter = std::move(getter);
    tw.setter = std::move(setter);
    tw.start = start;
    tw.end = end;
    tw.hasFixedStart = hasFixedStart;
    // NaN and negative durations (a computed turn of 0 degrees, say) complete on the first step.
    tw.duration = duration > 0.f ? duration : 0.f;
    _active.push_back(index);
    return TweenHandle(this, index, tw.generation);
}

Tween* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _slotCount) return nullptr;
    Tween& tw = Slot(index);
    return tw.state == Tween::State::Live && tw.generation == generation ? &tw : nullptr;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    assert(!_updating && "TweenManager::Update called from a tween callback: it runs once a frame");
    _updating = true;
    // Tweens appended by callbacks sit past `count` and wait for the next Update; a recycled slot
    // is appended like a new one, so it cannot be stepped twice or early either.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tw = Slot(_active[i]);
        if (tw.state == Tween::State::Live) Step(tw, tw.realTime ? unscaledDt : scaledDt);
    }
    _updating = false;
    Compact();
}

void TweenManager::Step(Tween& tw, float dt) {
    if (tw.watched && tw.watch.expired()) {
        MarkDead(tw);  // its object is gone: touching the setter would reach freed memory
        return;
    }
    if (tw.started && !(dt > 0.f)) return;
    if (dt > 0.f) tw.elapsed += dt;

    const double t = tw.elapsed - tw.delay;
    if (t < -TimeEpsilon) return;

    // Callbacks may kill this tween; its slot stays put and is only recycled after the frame's
    // steps, so the generation tells whether it is still the same live tween.
    const std::uint32_t generation = tw.generation;
    const auto alive = [&] { return tw.state == Tween::State::Live && tw.generation == generation; };

    if (!tw.started) {
        tw.started = true;
        if (!tw.hasFixedStart) {
            ReadStart(tw);
            if (!alive()) return;
        }
    }

    const bool finished = tw.loops >= 0 && t >= static_cast<double>(tw.duration) * tw.loops - TimeEpsilon;
    Apply(tw, finished ? CycleEnd(tw, tw.loops - 1) : ValueAt(tw, t));
    if (!alive()) return;
    if (tw.onUpdate) {
        tw.onUpdate();
        if (!alive()) return;
    }
    if (finished) {
        // Dead before the callback, so a completion that chains a new tween on the same target
        // sees only the new one in IsTweening and KillTweensOf.
        MarkDead(tw);
        if (tw.onComplete) tw.onComplete();
    }
}

void TweenManager::Kill(Tween& tw, bool complete) {
    if (tw.state != Tween::State::Live) return;
    const bool targetGone = tw.watched && tw.watch.expired();
    // Dead first: a callback run by the jump that kills this target again must find nothing.
    MarkDead(tw);
    if (!complete || targetGone) return;
    if (!tw.started && !tw.hasFixedStart) ReadStart(tw);
    Apply(tw, JumpValue(tw));
    if (tw.onUpdate) tw.onUpdate();
}

void TweenManager::MarkDead(Tween& tw) {
    tw.state = Tween::State::Dead;
    ++tw.generation;
    _hasDead = true;
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    int killed = 0;
    // Tweens created by callbacks of the jump survive: only those present at the call are killed.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tw = Slot(_active[i]);
        if (tw.target != target || tw.state != Tween::State::Live) continue;
        if (IsRunning(tw)) ++killed;
        Kill(tw, complete);
    }
    return killed;
}

void TweenManager::KillAll() {
    for (const std::uint32_t index : _active) {
        Tween& tw = Slot(index);
        if (tw.state == Tween::State::Live) MarkDead(tw);
    }
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(_active.begin(), _active.end(), [&](std::uint32_t index) {
        const Tween& tw = Slot(index);
        return tw.target == target && IsRunning(tw);
    });
}

int TweenManager::activeCount() const {
    return static_cast<int>(
        std::count_if(_active.begin(), _active.end(), [&](std::uint32_t index) { return IsRunning(Slot(index)); }));
}

void TweenManager::Compact() {
    if (!_hasDead) return;
    _hasDead = false;
    std::size_t kept = 0;
    // The size is read every pass: destroying a callback's captures may create tweens, which are
    // appended and kept.
    for (std::size_t i = 0; i < _active.size(); ++i) {
        const std::uint32_t index = _active[i];
        Tween& tw = Slot(index);
        if (tw.state != Tween::State::Dead) {
            _active[kept++] = index;
            continue;
        }
        // Captured state is destroyed only once the slot is back in a consistent free state.
        Tween old = std::move(tw);
        tw = Tween{};
        tw.generation = old.generation;
        _free.push_back(index);
    }
    _active.resize(kept);
}

}  // namespace horde
