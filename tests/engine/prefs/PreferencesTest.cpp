/*
 * Runs the preferences store against real SQLite files and checks what lasts, what is reported and
 * what a failure leaves behind. Sets and deletes are seen at once in memory but reach the file on
 * Flush, so most tests write through one store, let it go, and read the same path through a second
 * one. Open can succeed without being able to write; writeProblem then tells why, and a later
 * Flush tries again. Scenarios that give up root, change the working folder, mount a disk or get
 * killed run in a child process that reports back by exit code or pipe.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <sqlite3.h>

#include "support/FaultyDisk.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test: ctest runs tests in parallel processes.
class PreferencesFile : public testing::Test {
protected:
    // mkdtemp writes the real name over the X's, so it needs a writable buffer, and pattern holds
    // the finished path afterwards. _file is only a name at this point; the first Open creates it.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "horde-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _file = _folder / "preferences.db";
    }
    void TearDown() override {
        // Some tests take away write permission on the folder, and without it an ordinary user
        // could not delete what is inside. It therefore comes back before the removal.
        fs::permissions(_folder, fs::perms::owner_all);
        fs::remove_all(_folder);
    }

    fs::path _folder;
    fs::path _file;
};

TEST_F(PreferencesFile, FlushedValuesSurviveReopenExactly) {
    // The length is spelled out because the text has a zero byte inside: 3 + 1 + 6 + 1 = 11.
    // Without it the string would end after "nul".
    const std::string binary("nul\0inside\xFF", 11);
    {
        // The scope ends this store before the next one opens, so the values checked below can
        // only come from the file.
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file).ok());
        prefs.SetString("Common", "AbC+/=");
        prefs.SetString("Setting", std::string(100000, 'x'));  // many database pages
        prefs.SetString("name", "Zo\u00eb \U0001F600");
        prefs.SetString("empty", "");       // present, not missing
        prefs.SetString("binary", binary);  // bytes are kept, not text-checked
        prefs.SetString("gone", "soon");
        ASSERT_TRUE(prefs.Flush().ok());
        // "gone" is already in the file by now, so the second flush has to remove a stored record,
        // not just forget a pending one.
        prefs.DeleteKey("gone");
        ASSERT_TRUE(prefs.Flush().ok());
    }
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(_file).ok());
    EXPECT_EQ(prefs.GetString("Common"), "AbC+/=");
    EXPECT_EQ(prefs.GetString("Setting"), std::string(100000, 'x'));
    EXPECT_EQ(prefs.GetString("name"), "Zo\u00eb \U0001F600");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // The default stands in for a missing key alone; a stored empty string comes back as it is.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString("binary"), binary);
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_EQ(prefs.GetString("gone", "default"), "default");
}

TEST_F(PreferencesFile, UnflushedChangesAreSeenAtOnceButLostOnReopen) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file).ok());
        prefs.SetString("coin", "100");
        prefs.SetString("kept", "yes");
        ASSERT_TRUE(prefs.Flush().ok());

        // An overwrite, a new key and a delete together: pending changes must hide, add to and
        // take away from the stored values when read.
        prefs.SetString("coin", "250");
        prefs.SetString("new", "value");
        prefs.DeleteKey("kept");
        EXPECT_EQ(prefs.GetString("coin"), "250");
        EXPECT_TRUE(prefs.HasKey("new"));
        EXPECT_FALSE(prefs.HasKey("kept"));
        EXPECT_TRUE(prefs.hasPendingChanges());
    }  // destroyed without Flush
    // Destroying a store does not save it. The file still holds the first flush, and all three
    // later changes are gone.
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(_file).ok());
    EXPECT_EQ(prefs.GetString("coin"), "100");
    EXPECT_FALSE(prefs.HasKey("new"));
    EXPECT_EQ(prefs.GetString("kept"), "yes");
    EXPECT_FALSE(prefs.hasPendingChanges());
}

TEST_F(PreferencesFile, DeleteAllRemovesEveryKeyAndLaterSetsSurvive) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file).ok());
        // The apostrophe in the last key would end a quoted SQL string early if keys were pasted
        // into the statement's text.
        for (const char* key : {"Common", "Setting", "leaderboard", "someone else's key"}) {
            prefs.SetString(key, "v");
        }
        ASSERT_TRUE(prefs.Flush().ok());
        // Order counts. A set made before DeleteAll goes with everything else, while one made
        // after it must survive, so the flush has to clear the stored keys before it writes
        // "Setting".
        prefs.SetString("Common", "pending, dropped by DeleteAll");
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("Common"));
        EXPECT_FALSE(prefs.HasKey("leaderboard"));
        prefs.SetString("Setting", "after");
        ASSERT_TRUE(prefs.Flush().ok());
    }
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(_file).ok());
    EXPECT_FALSE(prefs.HasKey("Common"));
    EXPECT_FALSE(prefs.HasKey("leaderboard"));
    EXPECT_FALSE(prefs.HasKey("someone else's key"));
    EXPECT_EQ(prefs.GetString("Setting"), "after");
}

// Open is not called here, so there is no file and Flush succeeds with nothing to write to. That
// differs from a store whose Open failed, where Flush must report failure.
TEST(Preferences, StoreWithoutFileKeepsTheSameRulesInMemory) {
    Preferences prefs;
    EXPECT_TRUE(prefs.file().empty());
    prefs.SetString("a", "1");
    prefs.SetString("b", "2");
    ASSERT_TRUE(prefs.Flush().ok());
    prefs.DeleteAll();
    // "b" is deleted and then set again before the flush, so it must end as "3", neither missing
    // nor its old "2".
    prefs.SetString("b", "3");
    EXPECT_FALSE(prefs.HasKey("a"));
    ASSERT_TRUE(prefs.Flush().ok());
    EXPECT_FALSE(prefs.hasPendingChanges());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetString("b"), "3");
}

TEST_F(PreferencesFile, OpenFailureIsReportedAndNothingIsWrittenOverTheFile) {
    struct Case {
        fs::path file;
        const char* reason;
    };
    // A damaged file in its place is set aside instead (see the test below).
    const Case cases[] = {
        {_folder / "missing" / "prefs.db", "folder does not exist"},
    };
    for (const Case& c : cases) {
        Preferences prefs;
        Status status = prefs.Open(c.file);
        EXPECT_FALSE(status.ok()) << c.reason;
        // The message has to carry the full path, so that a reader can tell which file was meant.
        EXPECT_NE(status.error().find(c.file.string()), std::string::npos) << status.error();
        // The store falls back to memory only: flushing must not touch the unreadable file, and
        // says so instead of passing for a save.
        EXPECT_FALSE(prefs.writeProblem().empty()) << c.reason;
        prefs.SetString("Common", "x");
        EXPECT_FALSE(prefs.Flush().ok()) << c.reason;
        EXPECT_EQ(prefs.GetString("Common"), "x") << "the game plays on with the value in memory";
        EXPECT_TRUE(prefs.file().empty());
        // Neither the failed Open nor the refused Flush may leave a file behind.
        EXPECT_FALSE(fs::exists(c.file));
    }
}

// Reads the whole file unchanged, line ends and zero bytes included. A file that cannot be opened
// gives an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A damaged save file gave a new player who could never save, at every start.
TEST_F(PreferencesFile, ADamagedSaveFileIsSetAsideAndWhatItStillHoldsGoesIntoAFreshOne) {
    // Leaves a closed, complete database for a case to damage. The keys run from key1000 to
    // key1299, and their values alone take 30000 bytes, more than seven pages of 4096. One lost
    // page therefore cannot take both the first key and the last.
    auto fill = [&] {
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file));
        // Enough records for several pages, so that damage to one leaves others readable.
        for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(1000 + i), std::string(100, 'v'));
        prefs.SetString("Common", "the progress");
        ASSERT_TRUE(prefs.Flush());
    };
    // Opened for reading and writing together, because writing alone would cut the file to nothing
    // first. Pages count from 0 here: page 4 starts at byte 16384, and page 0 holds the database
    // header, without which the rest cannot be read.
    auto zeroPage = [&](int page) {
        std::fstream f(_file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(page) * 4096);
        const std::string zeros(4096, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    };
    struct Case {
        const char* why;
        std::function<void()> damage;
        bool somethingRecovered;
    } cases[] = {
        {"garbage, not a database",
         [&] {
             std::ofstream junk(_file, std::ios::binary);
             junk << "this is not a database, it is somebody's notes";
         },
         false},
        // SQLite refuses every page of a file shorter than its header says, so nothing is read;
        // the file itself is kept.
        {"cut to half its length",
         [&] {
             fill();
             fs::resize_file(_file, fs::file_size(_file) / 2);
         },
         false},
        {"a page in the middle zeroed",
         [&] {
             fill();
             zeroPage(4);
         },
         true},
        {"the first page zeroed",
         [&] {
             fill();
             zeroPage(0);
         },
         false},
        {"a folder where the file should be", [&] { fs::create_directory(_file); }, false},
        {"a link to nowhere", [&] { fs::create_symlink(_folder / "gone" / "prefs.db", _file); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Every case starts with an empty folder, or the file set aside by the case before would
        // be counted again below.
        for (const auto& entry : fs::directory_iterator(_folder)) fs::remove_all(entry.path());
        c.damage();
        // False for the folder and for the dangling link. Those have no bytes to compare, so for
        // them only the set-aside name is checked.
        const bool wasFile = fs::is_regular_file(_file);
        const std::string damaged = wasFile ? Bytes(_file) : std::string();

        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file)) << prefs.writeProblem();
        EXPECT_TRUE(prefs.writeProblem().empty()) << "the fresh file takes saves";
        EXPECT_NE(prefs.recoveryNotice().find("set aside as 'preferences.db.damaged-"), std::string::npos)
            << prefs.recoveryNotice();
        // Either end of the key range will do as proof: it does not matter which records were
        // saved, only whether some were.
        EXPECT_EQ(prefs.HasKey("key1000") || prefs.HasKey("key1299"), c.somethingRecovered);
        // The damaged file is kept byte for byte under its own name.
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 is a "starts with" test. It passes over the fresh
            // preferences.db and its own side files.
            if (name.rfind("preferences.db.damaged-", 0) != 0) continue;
            EXPECT_EQ(name.find("-shm"), std::string::npos) << "reading it left nothing beside it";
            ++aside;
            if (wasFile) {
                EXPECT_TRUE(Bytes(entry.path()) == damaged) << name;
            }
        }
        // Exactly one: the damaged item was neither lost nor set aside twice.
        EXPECT_EQ(aside, 1);
        prefs.SetString("Common", "saved again");
        EXPECT_TRUE(prefs.Flush());
        // Opened while prefs is still alive, so the save must already be readable by a second
        // connection and not wait for the first to close.
        Preferences reopened;
        ASSERT_TRUE(reopened.Open(_file));
        EXPECT_EQ(reopened.GetString("Common"), "saved again");
        EXPECT_TRUE(reopened.recoveryNotice().empty()) << "told once, not at every start";
    }
}

// One I/O error while opening made the whole run a new player's, and so did another program
// holding the file in its exclusive locking mode.
TEST_F(PreferencesFile, AFailedOpenShowsTheStoredValuesReadOnlyAndTheNextSaveTriesAgain) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file));
        prefs.SetString("Common", "stored progress");
        ASSERT_TRUE(prefs.Flush());
    }
    {
        test::FaultyDisk disk;
        disk.FailOpens(1);
        Preferences prefs;
        // Open counts as a success because the values could be read. That saving does not work yet
        // is told by writeProblem alone.
        ASSERT_TRUE(prefs.Open(_file));
        EXPECT_EQ(prefs.GetString("Common"), "stored progress");
        EXPECT_FALSE(prefs.writeProblem().empty());
        prefs.SetString("Common", "new progress");
        // Open is not called again: the flush itself gets writing going, stores the pending value
        // and clears the problem.
        EXPECT_TRUE(prefs.Flush()) << "the disk answers again";
        EXPECT_TRUE(prefs.writeProblem().empty());
    }
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(_file.c_str(), &other), SQLITE_OK);
        // This second connection takes the whole file for itself, which shuts out ordinary readers
        // as well as writers. The store must still show the stored value.
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file));
        EXPECT_EQ(prefs.GetString("Common"), "new progress") << "read as it stands";
        EXPECT_FALSE(prefs.writeProblem().empty());
        prefs.SetString("Common", "while locked");
        EXPECT_FALSE(prefs.Flush());
        // The refused value stays pending, and that is what lets the later flush store it without
        // another SetString.
        EXPECT_TRUE(prefs.hasPendingChanges());
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        // Committing is not enough: in exclusive locking mode SQLite keeps its lock until the
        // connection closes.
        sqlite3_close(other);
        EXPECT_TRUE(prefs.Flush()) << "the lock is gone";
        Preferences reopened;
        ASSERT_TRUE(reopened.Open(_file));
        EXPECT_EQ(reopened.GetString("Common"), "while locked");
    }
}

// Root ignores folder permissions, so the scenario runs in a child that gives up root first.
TEST_F(PreferencesFile, FlushIntoReadOnlyFolderFailsAndKeepsChangesPending) {
    // mkdtemp makes a folder that only its owner can enter. It has to change hands while the
    // process is still root, or the child could not open anything in it.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(_folder.c_str(), 65534, 65534), 0);  // nobody
    }
    // Returns an empty string when all went well, else what went wrong. Failed test assertions
    // inside the child would not reach the parent, so the scenario uses plain checks and text.
    auto scenario = [&]() -> std::string {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return "could not drop root";
        }
        Preferences prefs;
        if (Status s = prefs.Open(_file); !s) {
            return "open: " + s.error();
        }
        prefs.SetString("Common", "old");
        if (Status s = prefs.Flush(); !s) {
            return "first flush: " + s.error();
        }
        // The folder can still be entered and read, and the database file keeps its own write
        // permission. Only new files beside it are refused, and the flush must still fail as a
        // whole.
        fs::permissions(_folder, fs::perms::owner_read | fs::perms::owner_exec);
        prefs.SetString("Common", "new");
        prefs.SetString("Setting", "new");
        Status failed = prefs.Flush();
        if (failed.ok() || failed.error().find(_file.string()) == std::string::npos) {
            return "flush into a read-only folder: expected an error naming the file, got '" + failed.error() + "'";
        }
        if (!prefs.hasPendingChanges() || prefs.GetString("Common") != "new") {
            return "pending changes were dropped by the failed flush";
        }
        fs::permissions(_folder, fs::perms::owner_all);
        // A separate store looks at the file itself, since prefs would answer from its pending
        // changes. Finding "old" and no "Setting" shows that the failed flush wrote neither of its
        // two values.
        Preferences other;
        if (!other.Open(_file) || other.GetString("Common") != "old" || other.HasKey("Setting")) {
            return "the failed flush changed the stored values";
        }
        // Nothing is set again before this retry; the changes kept from the failed flush must be
        // enough.
        if (Status s = prefs.Flush(); !s) {
            return "retry once the folder is writable: " + s.error();
        }
        Preferences reopened;
        if (!reopened.Open(_file) || reopened.GetString("Common") != "new" || reopened.GetString("Setting") != "new") {
            return "the retried flush did not store the pending changes";
        }
        return {};
    };
    // The child prints the problem and a newline, so the pattern accepts a bare newline only: an
    // empty problem and no other output on stderr.
    EXPECT_EXIT(
        {
            const std::string problem = scenario();
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^\n$");
}

// Runs `scenario` in a child that is not root (root ignores permissions), and fails the test with
// what the scenario reports. The folder is handed to the unprivileged user first.
void RunAsNobody(const fs::path& folder, const std::function<std::string()>& scenario) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    // The scenario runs in a forked copy, so it can use the test's own paths, and the root it
    // gives up is lost to the child alone. Permissions it changes on disk do stay changed for the
    // parent, whose TearDown deals with them.
    EXPECT_EXIT(
        {
            std::string problem;
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) problem = "could not drop root";
            if (problem.empty()) problem = scenario();
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");  // the store logs as it goes; the exit code decides
}

// Before, a database that could not be written was not read either: the game showed a fresh
// install's 100 coins over an intact database.
TEST_F(PreferencesFile, ADatabaseInAReadOnlyFolderOpensReadOnlyWithItsValues) {
    RunAsNobody(_folder, [&]() -> std::string {
        {
            // Closed at the end of this scope, so the folder holds a finished database before it
            // turns read-only.
            Preferences prefs;
            if (!prefs.Open(_file)) return "first open failed";
            prefs.SetString("Common", "kept");
            if (!prefs.Flush()) return "first flush failed";
        }
        fs::permissions(_folder, fs::perms::owner_read | fs::perms::owner_exec);
        Preferences prefs;
        // A folder that takes no writes must not make Open fail, or the game would start without
        // the values it could have read.
        if (Status s = prefs.Open(_file); !s) return "open of a read-only folder failed: " + s.error();
        if (prefs.GetString("Common") != "kept") return "the stored value was not read";
        if (prefs.writeProblem() != "the data folder is read-only") {
            return "write problem: '" + prefs.writeProblem() + "'";
        }
        prefs.SetString("Common", "new");
        Status flushed = prefs.Flush();
        // The message must begin with this text; the reason may follow it.
        if (flushed || flushed.error().find("cannot write preferences database " + _file.string()) != 0) {
            return "flush: '" + flushed.error() + "'";
        }
        fs::permissions(_folder, fs::perms::owner_all);
        // The same store recovers as soon as the folder allows it, with no new Open, and the value
        // set while it was read-only is saved.
        if (Status s = prefs.Flush(); !s) return "flush once the folder is writable again: " + s.error();
        if (!prefs.writeProblem().empty()) return "the problem stayed after a write got through";
        return {};
    });
}

// A run on a read-only database file leaves its -shm file read-only too; before, every save
// kept failing after the database's own permission was fixed.
TEST_F(PreferencesFile, ALeftoverReadOnlyShmFileNoLongerBlocksSaving) {
    RunAsNobody(_folder, [&]() -> std::string {
        {
            Preferences prefs;
            if (!prefs.Open(_file)) return "first open failed";
            prefs.SetString("Common", "kept");
            if (!prefs.Flush()) return "first flush failed";
        }
        // Only the database file loses its write permission. The folder keeps its own, so side
        // files can still be made next to it, and they take on the read-only mode.
        fs::permissions(_file, fs::perms::owner_read);
        {
            Preferences prefs;
            if (Status s = prefs.Open(_file); !s) return "open of a read-only file failed: " + s.error();
            if (prefs.GetString("Common") != "kept") return "the read-only file was not read";
            if (prefs.writeProblem().find("is read-only") == std::string::npos) {
                return "problem: " + prefs.writeProblem();
            }
        }
        // Mends the database file alone. Its -shm file is left as the read-only run left it, and
        // the next Open has to cope with that.
        fs::permissions(_file, fs::perms::owner_read | fs::perms::owner_write);
        Preferences prefs;
        if (Status s = prefs.Open(_file); !s) return "open once fixed: " + s.error();
        if (!prefs.writeProblem().empty()) return "still cannot write: " + prefs.writeProblem();
        prefs.SetString("Common", "saved");
        if (Status s = prefs.Flush(); !s) return "flush once fixed: " + s.error();
        Preferences reopened;
        if (!reopened.Open(_file) || reopened.GetString("Common") != "saved") return "the save did not land";
        return {};
    });
}

// Before, a relative path starting with "file:" was read as a SQLite URI, and the database went
// to another folder than the one asked for (or nowhere).
TEST_F(PreferencesFile, APathIsAlwaysAPlainPathNeverAUri) {
    // Changing the working folder affects the whole process, so this runs in a child. The path
    // must be relative, because an absolute one starts with a slash and cannot look like a URI.
    // Read as a URI, mode=memory would ask for a database with no file, and the flush could still
    // succeed. The check that the file exists is what tells the two apart.
    EXPECT_EXIT(
        {
            std::string problem;
            fs::create_directories(_folder / "file:saves?mode=memory");
            if (chdir(_folder.c_str()) != 0) problem = "chdir";
            Preferences prefs;
            if (problem.empty() && !prefs.Open("file:saves?mode=memory/preferences.db")) problem = "open failed";
            prefs.SetString("Common", "x");
            if (problem.empty() && !prefs.Flush()) problem = "flush failed";
            if (problem.empty() && !fs::exists(_folder / "file:saves?mode=memory" / "preferences.db"))
                problem = "the file is elsewhere";
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^\n$");
}

TEST_F(PreferencesFile, APathTooLongForTheDatabaseIsRefusedUpFront) {
    // Nested folders, each within a file name's limit, to the exact length asked for.
    auto pathOf = [&](std::size_t bytes) {
        // Each turn adds a slash and 200 letters while more than 20 bytes would be left over. From
        // a 30-byte folder to 500 bytes the lengths go 30, 231, 432, and then it stops.
        fs::path p = _folder;
        while (p.string().size() + 201 < bytes - 20) p /= std::string(200, 'd');
        // What is left after one more slash becomes the file name: 500 - 432 - 1 = 67, so 64
        // letters and ".db". It stays between 20 and 220 bytes, so there is room for the ending
        // and it is within the usual limit of 255 for one name.
        const std::size_t rest = bytes - p.string().size() - 1;
        return p / (std::string(rest - 3, 'f') + ".db");
    };
    const fs::path longest = pathOf(Preferences::MaxPathBytes), tooLong = pathOf(Preferences::MaxPathBytes + 1);
    ASSERT_EQ(longest.string().size(), Preferences::MaxPathBytes);
    EXPECT_TRUE(Preferences::CheckPath(longest));
    EXPECT_FALSE(Preferences::CheckPath(tooLong));
    fs::create_directories(longest.parent_path());
    // Passing CheckPath is not proof enough. SQLite names its side files after the database plus
    // an ending, so the longest path must leave room for those as well, and a real save shows that
    // it does.
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(longest)) << "the longest path allowed really works";
    prefs.SetString("Common", "x");
    EXPECT_TRUE(prefs.Flush());
    Preferences refused;
    // The path is one byte over the limit. After the refusal the store behaves as after any failed
    // Open: values stay in memory and Flush reports failure.
    EXPECT_FALSE(refused.Open(tooLong));
    refused.SetString("Common", "x");
    EXPECT_FALSE(refused.Flush()) << "nothing passes for saved";
}

// A full disk read as "cannot read ...: disk I/O error" and left an empty store. Needs a small
// file system of its own, which only root can mount; skipped elsewhere.
TEST_F(PreferencesFile, AFullDiskOpensReadOnlyAndSaysItCannotWrite) {
    const fs::path disk = _folder / "disk";
    fs::create_directories(disk);
    // A plain fork and not EXPECT_EXIT, because the child has three outcomes: 0 for success, 1 for
    // failure, and 77 for "cannot be tried here", which becomes a skip.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child gets its own view of the mounts, marked private so that the new disk does not
        // show up outside it. The disk goes away with the child, and TearDown finds only the empty
        // folder it was mounted on.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
            _exit(77);
        }
        const fs::path file = disk / "preferences.db";
        // _exit ends the child at once. A normal return or exit would run the test program's own
        // clean-up a second time, in the copy.
        auto fail = [](const std::string& why) {
            std::fprintf(stderr, "%s\n", why.c_str());
            _exit(1);
        };
        {
            Preferences prefs;
            if (!prefs.Open(file)) fail("first open");
            prefs.SetString("Common", "kept");
            if (!prefs.Flush()) fail("first flush");
        }
        // Written in blocks until one comes up short, which means the disk has no room left. The
        // database was closed before this, so it is complete.
        if (FILE* filler = std::fopen((disk / "filler").c_str(), "wb")) {
            const std::string block(4096, 'z');
            while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
            }
            std::fclose(filler);
        }
        Preferences prefs;
        if (Status s = prefs.Open(file); !s) fail("open on a full disk: " + s.error());
        if (prefs.GetString("Common") != "kept") fail("the stored value was not read");
        if (prefs.writeProblem() != "the disk is full") fail("problem: " + prefs.writeProblem());
        // 300000 bytes are more than the whole disk of 256 KB (262144 bytes), so this flush could
        // not fit even without the filler.
        prefs.SetString("Common", std::string(300000, 'n'));
        Status flushed = prefs.Flush();
        if (flushed || flushed.error() != "cannot write preferences database " + file.string() + ": the disk is full") {
            fail("flush: " + flushed.error());
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code means something only if the child ended by itself, so this is checked before
    // the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A child flushes three keys with one counter value per flush, reports each finished flush
// through a pipe, and is killed at a different moment each round. Whatever it was doing, the
// file must then hold one whole flush: the last one reported, or the one after it when the kill
// fell between its commit and its report.
TEST_F(PreferencesFile, KilledWriterLeavesLastFlushedStateReadable) {
    const char* keys[] = {"Common", "Setting", "leaderboard"};
    // The counter stored after one round is the least the next may find. A file that was lost and
    // started afresh would fall below it.
    long expectedAtLeast = 0;
    for (int round = 0; round < 24; ++round) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each side closes the end of the pipe it does not use.
            close(reports[0]);
            Preferences prefs;
            if (!prefs.Open(_file)) {
                _exit(2);
            }
            // Goes on from the last stored counter. atol stops at the colon, so "12:zzz" reads as
            // 12, and a new file gives 0.
            long counter = std::atol(prefs.GetString("Common", "0").c_str());
            for (int i = 0; i < 100000; ++i) {
                ++counter;
                // Values of different sizes so that each flush rewrites a different set of pages.
                const std::string value = std::to_string(counter) + ":" + std::string(counter % 7 * 3000, 'z');
                // The keys share one value, so a file holding half a flush would show keys that
                // differ. The padding runs from 0 to 18000 letters: counter 9 gives 9 % 7 = 2, so
                // 6000.
                for (const char* key : keys) {
                    prefs.SetString(key, value);
                }
                if (!prefs.Flush()) {
                    _exit(3);
                }
                // Sent only after the flush has returned, so a reported counter is a saved one.
                // What is in the pipe outlives the child's death.
                if (write(reports[1], &counter, sizeof counter) != sizeof counter) {
                    _exit(4);
                }
            }
            _exit(0);
        }
        // Without this the parent would itself hold the pipe open for writing, and the loop that
        // empties it below would wait forever.
        close(reports[1]);
        long lastReported = 0;
        // Waits for the first report, so the child is past opening the file and has finished at
        // least one flush before the kill.
        ASSERT_EQ(read(reports[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported));
        // Killing at varied points of the loop is the aim; the durations are not asserted on.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 1700 % 20000));
        // SIGKILL cannot be caught, so no destructor or closing of the database runs. The waits
        // before it go 0, 1700, 3400 microseconds and so on, and wrap at 20000: round 12 waits
        // 400.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that stopped by itself had an error of its own; its exit codes 2, 3 and 4 tell
        // whether opening, flushing or reporting failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself with code " << WEXITSTATUS(status);
        long report = 0;
        // Reports can pile up during the wait. The child is dead by now, so reading goes on until
        // the pipe is empty and closed, and the last counter read is the one that counts.
        while (read(reports[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
            lastReported = report;
        }
        close(reports[0]);

        Preferences prefs;
        // The first Open after a kill has to clear up whatever the interrupted flush left beside
        // the file.
        ASSERT_TRUE(prefs.Open(_file).ok());
        const std::string value = prefs.GetString("Common");
        for (const char* key : keys) {
            EXPECT_EQ(prefs.GetString(key), value) << "round " << round << ": keys of one flush disagree";
        }
        const long stored = std::atol(value.c_str());
        // If 41 was the last report and the child died after committing 42 but before sending it,
        // the file rightly holds 42. A lower number would be a lost save.
        EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "round " << round << ": stored " << stored << ", last reported flush " << lastReported;
        EXPECT_GE(stored, expectedAtLeast);
        expectedAtLeast = stored;
    }
}

}  // namespace
}  // namespace horde
