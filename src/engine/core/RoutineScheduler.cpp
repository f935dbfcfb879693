#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"

namespace horde {

namespace {
// Waits end when the clock is within this of the target, so that 180 steps of 1/60 s end a 3 s
// wait on the 180th frame despite rounding.
constexpr double TimeEpsilon = 1e-6;

RoutineScheduler& ActiveScheduler() {
    RoutineScheduler* s = RoutineScheduler::active();
    assert(s && "routine awaited outside the scheduler: start it with Component::StartRoutine");
    return *s;
}
}  // namespace

bool Routine::await_suspend(Handle parent) { return ActiveScheduler().StartChild(parent, std::move(*this)); }

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = ActiveScheduler().time().frameCount;
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::ScaledSeconds;
    w.frame = ActiveScheduler().time().frameCount;
    w.until = ActiveScheduler().time().time + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::RealSeconds;
    w.frame = ActiveScheduler().time().frameCount;
    w.until = ActiveScheduler().time().unscaledTime + seconds;
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Condition;
    w.frame = ActiveScheduler().time().frameCount;
    w.condition = condition;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    Entry e;
    e.id = _nextId++;
    e.handle = routine.Release();
    e.owner = owner;
    _entries.push_back(e);
    const RoutineId id = e.id;
    Run(_entries.size() - 1);
    return id;
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    Entry* p = FindByHandle(parent);
    assert(p && "a routine awaited a child outside the scheduler");
    Component* owner = p->owner;
    const RoutineId childId = Start(owner, std::move(child));
    // Start may have grown the vector; look the parent up again.
    if ((p = FindByHandle(parent)) == nullptr) return false;
    // The child may have stopped its parent (StopAllRoutines, deactivation): then the parent
    // suspends, so that Run ends it, instead of going on with its body.
    if (p->stopped) return true;
    if (!IsRunning(childId)) return false;
    auto& w = parent.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Child;
    w.child = childId;
    return true;
}

RoutineScheduler::Entry* RoutineScheduler::FindByHandle(Routine::Handle h) {
    for (auto& e : _entries) {
        if (e.handle == h) return &e;
    }
    return nullptr;
}

bool RoutineScheduler::Run(std::size_t index) {
    RoutineScheduler* previous = _active;
    _active = this;
    ++_depth;
    Routine::Handle h = _entries[index].handle;
    _entries[index].running = true;
    h.resume();
    // The vector may have grown while the routine ran; find our entry again by handle.
    Entry* e = FindByHandle(h);
    --_depth;
    _active = previous;
    if (!e) return false;
    e->running = false;
    if (e->stopped || h.promise().done) {
        h.destroy();
        e->handle = nullptr;
        _dirty = true;
        return false;
    }
    return true;
}

bool RoutineScheduler::Due(const Entry& entry) const {
    const RoutineWait& w = entry.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return _time.frameCount > w.frame;
        case RoutineWait::Kind::ScaledSeconds: return _time.frameCount > w.frame && _time.time + TimeEpsilon >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return _time.frameCount > w.frame && _time.unscaledTime + TimeEpsilon >= w.until;
        case RoutineWait::Kind::Condition: return w.condition && w.condition();
        case RoutineWait::Kind::Child: return !IsRunning(w.child);
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass wait at least until the next frame, except children,
    // whose parents are resumed in the same pass when they end.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.handle || e.stopped || e.running) continue;
        if (!Due(e)) continue;
        const RoutineId id = e.id;
        if (!Run(i)) ResumeParentsOf(id);
    }
    if (_depth == 0 && _dirty) Compact();
}

void RoutineScheduler::ResumeParentsOf(RoutineId ended) {
    // Up the chain of parents, each of which may end in turn; a routine has at most one parent.
    while (ended != 0) {
        const RoutineId child = ended;
        ended = 0;
        for (std::size_t j = 0; j < _entries.size(); ++j) {
            Entry& p = _entries[j];
            if (!p.handle || p.stopped || p.running) continue;
            const RoutineWait& w = p.handle.promise().wait;
            if (w.kind != RoutineWait::Kind::Child || w.child != child) continue;
            const RoutineId parent = p.id;
            if (!Run(j)) ended = parent;
            break;
        }
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : _entries) {
        if (e.id != id || !e.handle) continue;
        e.stopped = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = nullptr;
            _dirty = true;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : _entries) {
        if (e.owner != owner || !e.handle) continue;
        e.stopped = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = nullptr;
            _dirty = true;
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& e : _entries) {
        if (e.id == id) return e.handle && !e.stopped;
    }
    return false;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.handle && !e.stopped; }));
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const Entry& e) { return !e.handle; });
    _dirty = false;
}

}  // namespace horde
