#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace horde {

class Component;
struct TimeState;

/// Keeps every running routine with its owner and resumes the ones whose wait is over, once per
/// frame in the order they were started. A routine may stop itself or others while it runs: the
/// running one is destroyed when it next suspends, never while its frame is on the stack.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component* owner, Routine routine);
    /// Starts `child` for the owner of `parent` and makes `parent` wait for it; false when the
    /// child finished at once, so the parent goes on without suspending.
    bool StartChild(Routine::Handle parent, Routine child);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    void ResumeDue();
    bool IsRunning(RoutineId id) const;
    std::size_t count() const;

    /// The scheduler that is resuming (or starting) a routine right now; awaitables use it.
    static RoutineScheduler* active() { return _active; }
    const TimeState& time() const { return _time; }

private:
    struct Entry {
        RoutineId id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        bool stopped = false;
        bool running = false;
    };
    bool Run(std::size_t index);
    /// Resumes the routine waiting for `ended`, in the same pass, and so on up its parents.
    void ResumeParentsOf(RoutineId ended);
    bool Due(const Entry& entry) const;
    Entry* FindByHandle(Routine::Handle h);
    void Compact();

    const TimeState& _time;
    std::vector<Entry> _entries;
    RoutineId _nextId = 1;
    int _depth = 0;
    bool _dirty = false;
    static inline RoutineScheduler* _active = nullptr;
};

}  // namespace horde
