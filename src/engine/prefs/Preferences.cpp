#include "engine/prefs/Preferences.h"

#include "engine/platform/PersistentStorage.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <system_error>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Long enough to ride out another process checkpointing the same file; there normally is none.
constexpr int BusyTimeoutMs = 2000;

bool Writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}
fs::path Companion(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// Why the database at `file` cannot take writes, in words a player can act on; `code` and
// `systemErrno` are what the failing SQLite call reported. Empty when the failure is not about
// writing at all (a damaged file, say).
std::string WriteProblemOf(const fs::path& file, int code, int systemErrno) {
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT) return "the disk is full";
    const bool denied =
        primary == SQLITE_READONLY || systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM;
    if (!denied) return {};
    const fs::path folder = file.parent_path();
    if (systemErrno == EROFS) return "the data folder is on a read-only disk";
    if (!Writable(folder)) return "the data folder is read-only";
    if (Exists(file) && !Writable(file)) return "the save file '" + file.string() + "' is read-only";
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = Companion(file, suffix);
        if (Exists(companion) && !Writable(companion)) {
            return "the file '" + companion.string() + "' is read-only and blocks saving";
        }
    }
    return "the save file cannot be written";
}

// Builds a URI that opens `file` without writing to its folder. Every byte outside a small safe
// set is percent-encoded, so no character of the path can add a query parameter of its own.
std::string ImmutableUri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (safe) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// One connection for the length of one Open or one Flush (see the note in the header). It holds
// SQLite's error text, which the failing step reads before the connection closes.
class Connection {
public:
    explicit Connection(const fs::path& file) : _file(file) {}

    enum class Mode { Write, Read, ReadImmutable };

    Status Open(int flags, Mode mode = Mode::Write) {
        sqlite3* raw = nullptr;
        // The path always goes in as a plain path: it is absolute, so it can never read as a
        // "file:" URI even though this SQLite build takes URIs by default.
        const std::string name = mode == Mode::ReadImmutable ? ImmutableUri(_file) : _file.string();
        if (mode == Mode::ReadImmutable) flags |= SQLITE_OPEN_URI;
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        _db.reset(raw);  // a failed open still hands back a handle that must be closed
        if (rc != SQLITE_OK) {
            _code = rc;
            return Fail("cannot open");
        }
        sqlite3_extended_result_codes(_db.get(), 1);
        sqlite3_busy_timeout(_db.get(), BusyTimeoutMs);
        if (mode != Mode::Write) return Status::Ok();
        if (sqlite3_db_readonly(_db.get(), "main") == 1) {
            _problem = WriteProblemOf(_file, SQLITE_READONLY, EACCES);
            return Status::Fail("cannot write preferences database " + _file.string() + ": " + _problem);
        }
        // WAL with full syncs: a commit is durable once Flush returns, and a torn write is
        // rolled back on the next open instead of damaging committed records.
        Result<std::string> journal = QueryText("PRAGMA journal_mode=WAL");
        if (!journal) {
            return Status::Fail(journal.error());
        }
        if (journal.value() != "wal") {
            return Status::Fail("preferences database " + _file.string() +
                                ": cannot switch to write-ahead logging (mode is " + journal.value() + ")");
        }
        return Exec("PRAGMA synchronous=FULL");
    }

    Status Exec(const char* sql) {
        if (sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return Fail("cannot update");
        }
        return Status::Ok();
    }

    Result<Statement> Prepare(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(_db.get(), sql, -1, &raw, nullptr) != SQLITE_OK) {
            return Result<Statement>::Fail(Fail("cannot read").error());
        }
        return Result<Statement>::Ok(Statement(raw));
    }

    /// The error of the last failed call. A failure that comes from writing (a full disk, a
    /// read-only file) says "cannot write" and why, whatever step met it: SQLite may meet one
    /// while only reading, when it sets up its shared-memory file.
    Status Fail(const char* what) {
        if (!_db) {
            return Status::Fail(std::string(what) + " preferences database " + _file.string() + ": out of memory");
        }
        const int code = sqlite3_extended_errcode(_db.get());
        const int systemErrno = sqlite3_system_errno(_db.get());
        _code = code;
        _problem = WriteProblemOf(_file, code, systemErrno);
        if (!_problem.empty()) {
            return Status::Fail("cannot write preferences database " + _file.string() + ": " + _problem);
        }
        return Status::Fail(std::string(what) + " preferences database " + _file.string() + ": " +
                            sqlite3_errmsg(_db.get()));
    }

    bool inTransaction() const { return _db && sqlite3_get_autocommit(_db.get()) == 0; }
    /// Whether the last call failed because another connection holds a lock.
    bool busy() const {
        const int primary = _db ? sqlite3_extended_errcode(_db.get()) & 0xff : SQLITE_OK;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
    /// Set by a failure that came from writing; empty otherwise.
    const std::string& writeProblem() const { return _problem; }
    /// Whether the last failure says the file's contents are damaged (or not a database at all).
    bool damaged() const {
        const int primary = _code & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    }
    void Close() { _db.reset(); }

private:
    Result<std::string> QueryText(const char* sql) {
        Result<Statement> statement = Prepare(sql);
        if (!statement) {
            return Result<std::string>::Fail(statement.error());
        }
        if (sqlite3_step(statement.value().get()) != SQLITE_ROW) {
            return Result<std::string>::Fail(Fail("cannot read").error());
        }
        const auto* text = sqlite3_column_text(statement.value().get(), 0);
        return Result<std::string>::Ok(text ? reinterpret_cast<const char*>(text) : "");
    }

    fs::path _file;
    Database _db;
    std::string _problem;
    int _code = SQLITE_OK;
};

bool Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
    "WITHOUT ROWID";

using Map = std::map<std::string, std::string, std::less<>>;

Status ReadAll(Connection& connection, Map& out) {
    Result<Statement> select = connection.Prepare("SELECT key, value FROM preferences");
    if (!select) {
        return Status::Fail(select.error());
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.value().get())) == SQLITE_ROW) {
        out.insert_or_assign(ColumnText(select.value().get(), 0), ColumnText(select.value().get(), 1));
    }
    if (rc != SQLITE_DONE) {
        return connection.Fail("cannot read");
    }
    return Status::Ok();
}

// A -wal or -shm file that this user cannot write keeps every later write failing even once the
// database itself is writable again; it is left behind when the game once ran on a read-only
// database file, because SQLite gives those files the database's permissions. The -shm file is
// only an index that SQLite rebuilds from the database and the log, so it may go; the -wal file
// may hold committed saves, so it is only ever made writable. Safe because the game holds the
// data folder's lock: no other connection of ours has these files open.
void RecoverLeftoverCompanions(const fs::path& file) {
    if (!Exists(file) || !Writable(file) || !Writable(file.parent_path())) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = Companion(file, suffix);
        if (!Exists(companion) || Writable(companion)) continue;
        std::error_code ec;
        fs::permissions(companion, fs::perms::owner_write, fs::perm_options::add, ec);
        if (!ec && Writable(companion)) {
            Log::Warning("Made the leftover read-only file '" + companion.string() +
                         "' writable again so that saving works.");
            continue;
        }
        if (std::string(suffix) == "-shm" && fs::remove(companion, ec) && !ec) {
            Log::Warning("Removed the leftover read-only file '" + companion.string() + "' so that saving works.");
        }
    }
}

}  // namespace

Status Preferences::CheckPath(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    if (ec) return Status::Fail("cannot use the path '" + file.string() + "': " + ec.message());
    const std::string text = absolute.string();
    if (text.find('\0') != std::string::npos) return Status::Fail("its path holds a NUL byte");
    if (text.size() > MaxPathBytes) {
        return Status::Fail("the save file's path would be " + std::to_string(text.size()) +
                            " bytes long, more than the " + std::to_string(MaxPathBytes) + " the database can use");
    }
    return Status::Ok();
}

Status Preferences::Open(const fs::path& requested) {
    _file.clear();
    _stored.clear();
    _pending.clear();
    _pendingDeleteAll = false;
    _writeProblem.clear();
    _writeError.clear();
    if (!_settingAside) _recoveryNotice.clear();

    auto failed = [this](Status status) {
        _writeError = status.error();
        _writeProblem = status.error();
        return status;
    };
    if (Status s = CheckPath(requested); !s) {
        return failed(Status::Fail("cannot open preferences database " + requested.string() + ": " + s.error()));
    }
    std::error_code ec;
    const fs::path file = fs::absolute(requested, ec).lexically_normal();

    // Something that is not a database file where the file should be (a folder, a link to
    // nowhere) can never be opened; it is set aside like a damaged file.
    const bool standsThere = fs::exists(fs::symlink_status(file, ec));
    if (standsThere && !fs::is_regular_file(file, ec) && !_settingAside) {
        return SetAsideAndStartAfresh(file, "it is not a file");
    }
    RecoverLeftoverCompanions(file);
    Map stored;
    Status status = Status::Ok();
    {
        Connection connection(file);
        auto openForWriting = [&]() -> Status {
            if (Status s = connection.Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !s) return s;
            if (Status s = connection.Exec(CreateTable); !s) return s;
            // Taking the write lock and letting it go writes nothing, but it fails where a write
            // would: a read-only -shm file, for one, lets the database be read and never written.
            // A lock held elsewhere (a tool looking at the file) is no reason to play read-only:
            // Flush waits for it like any writer.
            if (Status s = connection.Exec("BEGIN IMMEDIATE"); !s) return connection.busy() ? Status::Ok() : s;
            return connection.Exec("ROLLBACK");
        };
        status = openForWriting();
        if (status) status = ReadAll(connection, stored);
        if (!status && !connection.damaged() && !connection.writeProblem().empty()) {
            const std::string problem = connection.writeProblem();
            connection.Close();
            return OpenReadOnly(file, problem, status.error());
        }
        if (!status && connection.damaged() && !_settingAside) {
            connection.Close();
            Log::Error("The save file is damaged: " + status.error() + ".");
            return SetAsideAndStartAfresh(file, "it is damaged");
        }
    }
    if (!status) {
        // Neither damage nor a refusal to write: an I/O error, or another program holding the
        // file in its exclusive locking mode. Both pass; the progress stored is shown as it
        // stands, and every save tries the file again. With no file there is nothing to show.
        if (!Exists(file) || _settingAside) return failed(std::move(status));
        return OpenReadOnly(file, "the save file could not be opened just now", status.error());
    }
    _stored = std::move(stored);
    _file = file;
    return Status::Ok();
}

Status Preferences::SetAsideAndStartAfresh(const fs::path& file, const std::string& why) {
    // A name of its own beside the file, never one in use.
    std::error_code ec;
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path aside = fs::path(file.string() + ".damaged-" + stamp);
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = fs::path(file.string() + ".damaged-" + stamp + "-" + std::to_string(n));
    }
    fs::rename(file, aside, ec);
    if (ec) {
        Status failed = Status::Fail("cannot open preferences database " + file.string() + ": " + why +
                                     " and cannot be set aside (" + ec.message() + ")");
        _writeError = failed.error();
        _writeProblem = failed.error();
        return failed;
    }
    // The log beside it belongs to it: its committed pages may hold the newest records. The
    // -shm index is rebuilt from the two and goes.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(fs::symlink_status(Companion(file, suffix), ec))) {
            fs::rename(Companion(file, suffix), Companion(aside, suffix), ec);
        }
    }
    fs::remove(Companion(file, "-shm"), ec);

    // What SQLite can still read: a scan from each end of the key order stops at the first
    // damaged page it meets, so the two together keep everything but the damaged pages.
    // Read as the file stands, leaving no -shm beside it, unless its log holds something.
    Map recovered;
    if (fs::is_regular_file(aside, ec)) {
        const bool logged = fs::file_size(Companion(aside, "-wal"), ec) > 0 && !ec;
        for (const char* sql : {"SELECT key, value FROM preferences ORDER BY key ASC",
                                "SELECT key, value FROM preferences ORDER BY key DESC"}) {
            Connection reader(aside);
            if (!reader.Open(SQLITE_OPEN_READONLY, logged ? Connection::Mode::Read : Connection::Mode::ReadImmutable)) {
                continue;
            }
            Result<Statement> select = reader.Prepare(sql);
            if (!select) continue;
            while (sqlite3_step(select.value().get()) == SQLITE_ROW) {
                recovered.insert_or_assign(ColumnText(select.value().get(), 0), ColumnText(select.value().get(), 1));
            }
        }
    }
    Log::Error("The save file '" + file.string() + "' was set aside as '" + aside.string() + "' because " + why + "; " +
               std::to_string(recovered.size()) + " records could still be read into a fresh one.");
    _recoveryNotice = recovered.empty()
                          ? "The save file was damaged and nothing could be read from it; it was set aside as '" +
                                aside.filename().string() + "', and play starts afresh."
                          : "The save file was damaged; it was set aside as '" + aside.filename().string() +
                                "', and the progress it still held was kept.";

    // A fresh database with what was read, written as one transaction like any flush.
    const std::string notice = _recoveryNotice;
    _settingAside = true;  // a fresh file that fails too is not set aside in turn
    Status fresh = Open(file);
    _settingAside = false;
    _recoveryNotice = notice;
    for (const auto& [key, value] : recovered) SetString(key, value);
    if (_file.empty()) {
        // It could not even be created: play on what was read, in memory.
        for (auto& [key, value] : _pending) {
            if (value) _stored.insert_or_assign(key, std::move(*value));
        }
        _pending.clear();
        return fresh;
    }
    if (Status flushed = Flush(); !flushed) {
        Log::Error("The records read from the damaged save file are not written yet: " + flushed.error() + ".");
    }
    return Status::Ok();
}

Status Preferences::OpenReadOnly(const fs::path& file, const std::string& problem, const std::string& error) {
    _writeProblem = problem;
    _writeError = error;
    Log::Error("Progress will not be kept this run: " + error + ".");
    if (!Exists(file)) return Status::Ok();  // nothing stored yet: the store starts empty
    Map stored;
    Status read = Status::Ok();
    {
        Connection connection(file);
        read = connection.Open(SQLITE_OPEN_READONLY, Connection::Mode::Read);
        if (read) read = ReadAll(connection, stored);
    }
    if (!read) {
        // SQLite must create or grow the -shm file to read a logged database the usual way,
        // which a read-only folder or a full disk refuses. Read the file as it stands instead.
        stored.clear();
        if (std::error_code ec; fs::file_size(Companion(file, "-wal"), ec) > 0 && !ec) {
            Log::Warning("Saves in '" + Companion(file, "-wal").string() +
                         "' not yet moved into the save file cannot be read this run.");
        }
        Connection connection(file);
        read = connection.Open(SQLITE_OPEN_READONLY, Connection::Mode::ReadImmutable);
        if (read) read = ReadAll(connection, stored);
    }
    if (!read) {
        _writeError = read.error();
        _writeProblem = read.error();
        return read;
    }
    _stored = std::move(stored);
    _file = file;
    return Status::Ok();
}

bool Preferences::HasKey(std::string_view key) const {
    if (auto it = _pending.find(key); it != _pending.end()) {
        return it->second.has_value();
    }
    return !_pendingDeleteAll && _stored.find(key) != _stored.end();
}

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    if (!_pendingDeleteAll) {
        for (const auto& [key, value] : _stored) {
            if (HasKey(key)) keys.push_back(key);
        }
    }
    for (const auto& [key, value] : _pending) {
        if (value && (_pendingDeleteAll || _stored.find(key) == _stored.end())) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    if (auto it = _pending.find(key); it != _pending.end()) {
        return it->second ? *it->second : std::string(defaultValue);
    }
    if (!_pendingDeleteAll) {
        if (auto it = _stored.find(key); it != _stored.end()) {
            return it->second;
        }
    }
    return std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    _pending.insert_or_assign(std::string(key), std::string(value));
}

void Preferences::DeleteKey(std::string_view key) { _pending.insert_or_assign(std::string(key), std::nullopt); }

void Preferences::DeleteAll() {
    _pending.clear();
    _pendingDeleteAll = true;
}

Status Preferences::Flush() {
    if (!hasPendingChanges()) {
        return Status::Ok();
    }
    if (_file.empty() && !_writeError.empty()) {
        return Status::Fail(_writeError);  // Open failed: there is no file to keep anything in
    }
    if (!_file.empty()) {
        std::string problem;
        if (Status s = WriteToFile(problem); !s) {
            // Kept for the player until a write gets through; the changes stay pending.
            _writeProblem = problem.empty() ? "the save file could not be written" : problem;
            _writeError = s.error();
            return s;
        }
        _writeProblem.clear();
        _writeError.clear();
        if constexpr (PersistentStorage::KeepsRecords) {
            // A browser copies the file to storage that outlives the page only frames later;
            // the records this commit changed go there on their own before Flush returns.
            PersistentStorage::BeginRecords(_pendingDeleteAll);
            for (const auto& [key, value] : _pending) {
                if (value) {
                    PersistentStorage::PutRecord(key, *value);
                } else {
                    PersistentStorage::DeleteRecord(key);
                }
            }
            PersistentStorage::EndRecords();
        }
        PersistentStorage::PersistNow(true);
    }
    if (_pendingDeleteAll) {
        _stored.clear();
    }
    for (auto& [key, value] : _pending) {
        if (value) {
            _stored.insert_or_assign(key, std::move(*value));
        } else {
            _stored.erase(key);
        }
    }
    _pending.clear();
    _pendingDeleteAll = false;
    return Status::Ok();
}

Status Preferences::WriteToFile(std::string& problem) const {
    Connection connection(_file);
    // No SQLITE_OPEN_CREATE: Open made the file, so a missing one means the data folder went
    // away, and recreating it with only the pending keys would pass a partial state as whole.
    if (Status s = connection.Open(SQLITE_OPEN_READWRITE); !s) {
        problem = connection.writeProblem();
        return s;
    }
    auto write = [&]() -> Status {
        if (Status s = connection.Exec("BEGIN IMMEDIATE"); !s) {
            return s;
        }
        if (_pendingDeleteAll) {
            if (Status s = connection.Exec("DELETE FROM preferences"); !s) {
                return s;
            }
        }
        Result<Statement> upsert =
            connection.Prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
        Result<Statement> erase = connection.Prepare("DELETE FROM preferences WHERE key = ?1");
        if (!upsert) {
            return Status::Fail(upsert.error());
        }
        if (!erase) {
            return Status::Fail(erase.error());
        }
        for (const auto& [key, value] : _pending) {
            sqlite3_stmt* statement = value ? upsert.value().get() : erase.value().get();
            sqlite3_reset(statement);
            if (!Bind(statement, 1, key) || (value && !Bind(statement, 2, *value)) ||
                sqlite3_step(statement) != SQLITE_DONE) {
                return connection.Fail("cannot update");
            }
        }
        return connection.Exec("COMMIT");
    };
    Status status = write();
    problem = connection.writeProblem();
    // SQLite rolls some failures (a full disk, for one) back by itself; roll back only what is
    // still open so the error reported is the first one.
    if (!status && connection.inTransaction()) {
        (void)connection.Exec("ROLLBACK");
    }
    return status;
}

}  // namespace horde
