#pragma once

#include "game/data/CreatureData.h"

namespace horde {

/// A unit's hold on its creature record. Records live in the creature table and are read
/// every frame by pointer, so the table must not be reloaded under a unit: while any of these
/// points at a record, CreatureMasterData refuses a reload. Holding costs a count, not an
/// allocation.
class CreatureDataRef {
public:
    CreatureDataRef() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): set from a record pointer as the pointer it replaces was
    CreatureDataRef(const CreatureData* record) : _record(record) { Hold(); }
    CreatureDataRef(const CreatureDataRef& other) : _record(other._record) { Hold(); }
    CreatureDataRef& operator=(const CreatureDataRef& other) {
        if (this != &other) {
            Release();
            _record = other._record;
            Hold();
        }
        return *this;
    }
    ~CreatureDataRef() { Release(); }

    const CreatureData* get() const { return _record; }
    const CreatureData* operator->() const { return _record; }
    const CreatureData& operator*() const { return *_record; }
    explicit operator bool() const { return _record != nullptr; }

    /// How many refs point at a record now, across the process.
    static int heldCount() { return s_held; }

private:
    void Hold() {
        if (_record) ++s_held;
    }
    void Release() {
        if (_record) --s_held;
        _record = nullptr;
    }

    const CreatureData* _record = nullptr;
    static inline int s_held = 0;
};

}  // namespace horde
