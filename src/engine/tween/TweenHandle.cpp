/*
 * Configures and kills a pooled tween. Every call looks its record up afresh by index and
 * generation, so a default or stale handle changes nothing. Setters return a copy of the handle
 * for chaining.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace horde {

Tween* TweenHandle::live() const { return _manager ? _manager->Find(_index, _generation) : nullptr; }

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (Tween* tw = live()) tw->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (Tween* tw = live()) {
        // Step counts from elapsed minus delay, so a delay of 0.2 s set 0.5 s into a running tween
        // would throw it back to 0.3 s.
        assert(!tw->started && "SetDelay on a tween that has already started: set it at creation");
        tw->delay = seconds > 0.f ? seconds : 0.f;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    Tween* tw = live();
    if (!tw) return *this;
    assert(loops >= -1 && "SetLoops takes a cycle count, or -1 for a tween without end");
    assert((loops >= 0 || tw->duration > 0.f) &&
           "An endless tween needs a duration above zero: give it one or play it once");
    // CycleEnd and ValueAt apply no offset to quaternions, so Incremental would play as Restart.
    assert((type != LoopType::Incremental || tw->kind != TweenKind::Quat) &&
           "Incremental loops on a rotation: tween Euler angles in a vec3 instead");
    tw->loops = loops == 0 ? 1 : loops;
    tw->loopType = type;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool realTime) const {
    if (Tween* tw = live()) tw->realTime = realTime;
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    if (Tween* tw = live()) tw->onUpdate = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (Tween* tw = live()) tw->onComplete = std::move(fn);
    return *this;
}

TweenHandle TweenHandle::SetWatch(std::weak_ptr<const void> watch) const {
    if (Tween* tw = live()) {
        tw->watch = std::move(watch);
        // An unset weak_ptr also reads as expired, so this flag tells which tweens have a watch.
        tw->watched = true;
    }
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* tw = live()) _manager->Kill(*tw, complete);
}

bool TweenHandle::IsActive() const {
    const Tween* tw = live();
    // False as soon as the watch expires, even before a step drops the tween.
    return tw && TweenManager::IsRunning(*tw);
}

}  // namespace horde
