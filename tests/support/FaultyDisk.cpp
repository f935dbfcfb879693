/*
 * Wraps SQLite's default VFS in one that fails on cue. The constructor registers a copy of the
 * real VFS with its own open and delete, and files opened through it carry a method table that
 * forwards to the real file stored right behind ours. Writes, truncations, syncs and deletes first
 * pass a shared counter, which the current mode compares with a target number; a refused operation
 * returns its error without touching the real file. Counter and mode live in one global state, so
 * databases opened here must be closed before the object is destroyed.
 */
#include "support/FaultyDisk.h"

#include <cassert>
#include <cstring>

#include <sqlite3.h>

namespace horde::test {
namespace {

enum class Mode { Healthy, Kill, FailOne, FailFrom };

// `points` counts from construction and is reset neither by Heal nor by a new mode, so a later
// target has to build on it: after 10 points, FailAt(11, code) hits the next one.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    Mode mode = Mode::Healthy;
    std::int64_t at = 0;
    int code = SQLITE_IOERR;
    std::int64_t points = 0;
    int failOpens = 0;
    bool killed = false;
};
// The callbacks below are free functions and reach the state through this pointer, which is set
// only while a FaultyDisk lives.
State* g_state = nullptr;

/// Our file: the base every SQLite file starts with, then the real layer's file right after.
struct File {
    // Must stay first: SQLite hands us sqlite3_file pointers, and Of casts them straight back to
    // File.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

/// Counts one write point; SQLITE_OK when it may go through, else the code it fails with.
int Point(int ioerr) {
    State& s = *g_state;
    ++s.points;
    switch (s.mode) {
        case Mode::Healthy: return SQLITE_OK;
        case Mode::Kill:
            // With `at` = 5, points 1 to 4 pass, and point 5 and later ones fail. `killed` stays
            // set after Heal.
            if (s.points < s.at) return SQLITE_OK;
            s.killed = true;
            return ioerr;
        // SQLITE_IOERR stands for the error that suits the operation: if the target point is a
        // write, it fails with SQLITE_IOERR_WRITE. Another code, such as SQLITE_FULL, is returned
        // as it is.
        case Mode::FailOne: return s.points == s.at ? (s.code == SQLITE_IOERR ? ioerr : s.code) : SQLITE_OK;
        case Mode::FailFrom: return s.points >= s.at ? (s.code == SQLITE_IOERR ? ioerr : s.code) : SQLITE_OK;
    }
    return SQLITE_OK;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Of(f)->real();
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xRead(real, out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = Point(SQLITE_IOERR_WRITE); rc != SQLITE_OK) return rc;
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xWrite(real, data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = Point(SQLITE_IOERR_TRUNCATE); rc != SQLITE_OK) return rc;
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xTruncate(real, size);
}
int Sync(sqlite3_file* f, int flags) {
    // A sync turns SQLITE_FULL into SQLITE_IOERR_FSYNC, so a full disk shows as such in writes,
    // truncations and deletes, not here.
    if (const int rc = Point(SQLITE_IOERR_FSYNC); rc != SQLITE_OK) return rc == SQLITE_FULL ? SQLITE_IOERR_FSYNC : rc;
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xSync(real, flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xFileSize(real, size);
}
int Lock(sqlite3_file* f, int level) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xLock(real, level);
}
int Unlock(sqlite3_file* f, int level) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xUnlock(real, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xCheckReservedLock(real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xFileControl(real, op, arg);
}
int SectorSize(sqlite3_file* f) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xSectorSize(real);
}
int DeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}
// The shared memory used by WAL mode is forwarded uncounted, so it does not shift the point
// numbers.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xShmMap(real, region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xShmLock(real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    sqlite3_file* real = Of(f)->real();
    real->pMethods->xShmBarrier(real);
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    sqlite3_file* real = Of(f)->real();
    return real->pMethods->xShmUnmap(real, deleteFlag);
}
// No memory-mapped reads: every page then comes through Read, and no write can bypass Write.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the table goes past the shared-memory calls (version 2) to Fetch and
// Unfetch.
const sqlite3_io_methods Methods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    State& s = *g_state;
    File* file = Of(f);
    // SQLite closes a file after a failed open only if pMethods is set, so an open refused by
    // failOpens leaves nothing to close.
    file->base.pMethods = nullptr;
    if (s.failOpens > 0) {
        --s.failOpens;
        return SQLITE_IOERR;
    }
    sqlite3_file* real = file->real();
    std::memset(real, 0, static_cast<std::size_t>(s.real->szOsFile));
    const int rc = s.real->xOpen(s.real, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The real layer may leave methods set on failure; ours then closes it.
        if (real->pMethods) file->base.pMethods = &Methods;
        return rc;
    }
    file->base.pMethods = &Methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (const int rc = Point(SQLITE_IOERR_DELETE); rc != SQLITE_OK) return rc;
    return g_state->real->xDelete(g_state->real, name, syncDir);
}

}  // namespace

FaultyDisk::FaultyDisk() {
    assert(!g_state && "one FaultyDisk at a time");
    sqlite3_initialize();
    g_state = new State;
    g_state->real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's other entries, such as path handling and access checks, so
    // those run unchanged.
    g_state->vfs = *g_state->real;
    g_state->vfs.zName = "horde-faulty-disk";
    // SQLite allocates this many bytes per file, which must hold our part and the real layer's
    // file behind it.
    g_state->vfs.szOsFile = static_cast<int>(sizeof(File)) + g_state->real->szOsFile;
    g_state->vfs.xOpen = Open;
    g_state->vfs.xDelete = Delete;
    g_state->vfs.pNext = nullptr;
    sqlite3_vfs_register(&g_state->vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    // SQLite's list of layers points into the state, so ours has to leave the list before the
    // state is freed.
    sqlite3_vfs_unregister(&g_state->vfs);
    sqlite3_vfs_register(g_state->real, 1);
    delete g_state;
    g_state = nullptr;
}

void FaultyDisk::KillAt(std::int64_t point) {
    g_state->mode = Mode::Kill;
    g_state->at = point;
}
void FaultyDisk::FailAt(std::int64_t point, int sqliteCode) {
    g_state->mode = Mode::FailOne;
    g_state->at = point;
    g_state->code = sqliteCode;
}
void FaultyDisk::FailFrom(std::int64_t point, int sqliteCode) {
    g_state->mode = Mode::FailFrom;
    g_state->at = point;
    g_state->code = sqliteCode;
}
void FaultyDisk::FailOpens(int count) { g_state->failOpens = count; }
void FaultyDisk::Heal() {
    g_state->mode = Mode::Healthy;
    g_state->failOpens = 0;
}
std::int64_t FaultyDisk::points() const { return g_state->points; }
bool FaultyDisk::killed() const { return g_state->killed; }

}  // namespace horde::test
