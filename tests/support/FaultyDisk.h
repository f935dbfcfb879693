#pragma once

#include <cstdint>

namespace horde::test {

/// Puts a disk that fails on cue under every SQLite file the process opens while it lives: it
/// becomes SQLite's default file layer, passing everything through to the real one and counting
/// the writes, truncations and syncs ("write points") that reach any file.
///
/// - `KillAt(n)`: write point n and every one after it do nothing and fail, as if the process
///   had been killed just before it: what reached the files before stays, nothing after does.
/// - `FailAt(n, code)`: only write point n fails (with SQLITE_FULL, an I/O error, ...); the
///   ones after work again.
/// - `FailOpens(count)`: the next `count` file opens fail with an I/O error.
///
/// Only one may live at a time; the test is single-threaded.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void KillAt(std::int64_t point);
    void FailAt(std::int64_t point, int sqliteCode);
    void FailFrom(std::int64_t point, int sqliteCode);  // every point from `point` on, like a full disk
    void FailOpens(int count);
    /// Everything works again (a revived process, a disk with room).
    void Heal();

    /// Write points met so far, failed ones included.
    std::int64_t points() const;
    bool killed() const;
};

}  // namespace horde::test
