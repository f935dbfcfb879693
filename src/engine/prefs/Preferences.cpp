#include "engine/prefs/Preferences.h"

#include "engine/platform/PersistentStorage.h"

#include <algorithm>

#include <sqlite3.h>

#include <memory>

namespace horde {
namespace {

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

// One connection for the length of one Open or one Flush (see the note in the header). It holds
// SQLite's error text, which the failing step reads before the connection closes.
class Connection {
public:
    explicit Connection(const std::filesystem::path& file) : _file(file) {}

    Status Open(int flags) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(_file.string().c_str(), &raw, flags, nullptr);
        _db.reset(raw);  // a failed open still hands back a handle that must be closed
        if (rc != SQLITE_OK) {
            return Fail("cannot open");
        }
        sqlite3_extended_result_codes(_db.get(), 1);
        sqlite3_busy_timeout(_db.get(), BusyTimeoutMs);
        // WAL with full syncs: a commit is durable once Flush returns, and a torn write is
        // rolled back on the next open instead of damaging committed records.
        Result<std::string> mode = QueryText("PRAGMA journal_mode=WAL");
        if (!mode) {
            return Status::Fail(mode.error());
        }
        if (mode.value() != "wal") {
            return Status::Fail("preferences database " + _file.string() +
                                ": cannot switch to write-ahead logging (mode is " + mode.value() + ")");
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

    Status Fail(const char* what) const {
        return Status::Fail(std::string(what) + " preferences database " + _file.string() + ": " +
                            (_db ? sqlite3_errmsg(_db.get()) : "out of memory"));
    }

    bool inTransaction() const { return _db && sqlite3_get_autocommit(_db.get()) == 0; }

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

    std::filesystem::path _file;
    Database _db;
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

}  // namespace

Status Preferences::Open(const std::filesystem::path& file) {
    _file.clear();
    _stored.clear();
    _pending.clear();
    _pendingDeleteAll = false;

    Connection connection(file);
    if (Status s = connection.Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !s) {
        return s;
    }
    if (Status s = connection.Exec(CreateTable); !s) {
        return s;
    }
    Result<Statement> select = connection.Prepare("SELECT key, value FROM preferences");
    if (!select) {
        return Status::Fail(select.error());
    }
    Map stored;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.value().get())) == SQLITE_ROW) {
        stored.insert_or_assign(ColumnText(select.value().get(), 0), ColumnText(select.value().get(), 1));
    }
    if (rc != SQLITE_DONE) {
        return connection.Fail("cannot read");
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
    if (!_pendingDeleteAll)
        for (const auto& [key, value] : _stored)
            if (HasKey(key)) keys.push_back(key);
    for (const auto& [key, value] : _pending)
        if (value && (_pendingDeleteAll || _stored.find(key) == _stored.end())) keys.push_back(key);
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
    if (!_file.empty()) {
        if (Status s = WriteToFile(); !s) {
            return s;
        }
        PersistentStorage::PersistNow();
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

Status Preferences::WriteToFile() const {
    Connection connection(_file);
    // No SQLITE_OPEN_CREATE: Open made the file, so a missing one means the data folder went
    // away, and recreating it with only the pending keys would pass a partial state as whole.
    if (Status s = connection.Open(SQLITE_OPEN_READWRITE); !s) {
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
    // SQLite rolls some failures (a full disk, for one) back by itself; roll back only what is
    // still open so the error reported is the first one.
    if (!status && connection.inTransaction()) {
        (void)connection.Exec("ROLLBACK");
    }
    return status;
}

}  // namespace horde
