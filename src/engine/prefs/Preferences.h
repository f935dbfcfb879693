#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace horde {

/// The key-value store that keeps save data between runs: string keys to string values, held in
/// memory and written to one SQLite file.
///
/// Reads and writes work on memory. SetString, DeleteKey and DeleteAll stay pending until Flush,
/// which writes all of them in one transaction: keys set before one Flush land together or not
/// at all, and a process killed at any moment leaves the last flushed state readable.
/// Nothing is written by the destructor: changes not flushed are lost, by design.
///
/// A default-constructed store has no file (flushing just commits in memory); tests use it.
///
/// A database that can be read but not written (a read-only folder or file, a full disk, a
/// leftover read-only -shm file) is opened read-only: the store holds what it stored, and
/// `writeProblem()` says why nothing will reach the file. Flush then still tries the file each
/// time, and clears the problem once a write gets through.
class Preferences {
public:
    Preferences() = default;
    ~Preferences() = default;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// Creates the database file if needed and reads every key into memory, replacing whatever
    /// the store held. The path is always taken as a plain file path, never as a SQLite URI.
    /// A database that can only be read opens read-only (see above) and Open succeeds, with
    /// `writeProblem()` set. On failure the store keeps no file, so a database it could not read
    /// is never overwritten by a later Flush, and `writeProblem()` holds the error.
    Status Open(const std::filesystem::path& file);

    /// Whether the database can live at `file`: SQLite refuses paths longer than it can hold,
    /// and a folder path with a NUL byte cannot be passed to it. Does not touch the disk.
    static Status CheckPath(const std::filesystem::path& file);
    /// The longest absolute database path, in bytes: SQLite's unix file layer holds 512 bytes
    /// and must fit the path with its longest companion suffix, "-journal".
    static constexpr std::size_t MaxPathBytes = 512 - 8;

    bool HasKey(std::string_view key) const;
    /// Every key the store holds now (pending changes included), in sorted order.
    std::vector<std::string> Keys() const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    /// Removes every key, including ones this game never wrote.
    void DeleteAll();

    /// Writes every pending change in one transaction. On failure the file keeps its previous
    /// state, the changes stay pending for the next Flush, and the error names the file. A store
    /// whose Open failed (no file, `writeProblem()` set) fails every Flush with that problem.
    Status Flush();

    /// Empty while the store can write its file; else, in a few plain words, why it cannot
    /// ("the data folder is read-only", "the disk is full", ...), for the player to read. Set
    /// by a failed Open or Flush, cleared by the next Flush that gets through.
    const std::string& writeProblem() const { return _writeProblem; }

    /// Empty unless Open met a damaged save file: then, in plain words for the player, that it
    /// was set aside (under a name of its own beside it) and what could be kept.
    const std::string& recoveryNotice() const { return _recoveryNotice; }

    bool hasPendingChanges() const { return _pendingDeleteAll || !_pending.empty(); }
    /// Empty for a store without a file.
    const std::filesystem::path& file() const { return _file; }

private:
    using Map = std::map<std::string, std::string, std::less<>>;

    Status WriteToFile(std::string& problem) const;
    Status OpenReadOnly(const std::filesystem::path& file, const std::string& problem, const std::string& error);
    /// Renames a damaged file (or whatever else stands at its path) aside, opens a fresh
    /// database at the path and writes into it every record SQLite could still read.
    Status SetAsideAndStartAfresh(const std::filesystem::path& file, const std::string& why);

    std::string _writeProblem;  // for the player
    std::string _writeError;    // for the log, naming the file
    std::string _recoveryNotice;
    bool _settingAside = false;

    std::filesystem::path _file;
    Map _stored;  // as last read or flushed
    // A key mapped to nullopt is a pending delete. Pending entries override _stored, and a
    // pending DeleteAll hides all of _stored.
    std::map<std::string, std::optional<std::string>, std::less<>> _pending;
    bool _pendingDeleteAll = false;
};

}  // namespace horde

// Design note: the store opens a SQLite connection for Open and for each Flush, and closes it
// again, rather than keeping one open. A kept connection keeps its -wal and -shm files open, so
// a data folder that turned read-only or was deleted while the game ran would go on taking
// writes into files nobody will read, and Flush would report success. Reopening makes every
// Flush meet the folder as it is now. The cost, a few file syncs per flush, is paid only when
// the game saves. Closing also checkpoints the log into the main file, so between flushes the
// folder holds the single database file.
//
// A write-ahead-logged database cannot be read in the usual way from a folder where SQLite may
// not create its -shm file (a read-only folder, a full disk). Open then reads it as an immutable
// file, which needs no -shm; that is sound only because the game holds the data folder's lock,
// so no other writer can change the file while it is read.
