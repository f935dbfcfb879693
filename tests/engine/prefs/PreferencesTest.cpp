#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace horde {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test: ctest runs tests in parallel processes.
class PreferencesFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "horde-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _file = _folder / "preferences.db";
    }
    void TearDown() override {
        fs::permissions(_folder, fs::perms::owner_all);
        fs::remove_all(_folder);
    }

    fs::path _folder;
    fs::path _file;
};

TEST_F(PreferencesFile, FlushedValuesSurviveReopenExactly) {
    const std::string binary("nul\0inside\xFF", 11);
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file).ok());
        prefs.SetString("Common", "AbC+/=");
        prefs.SetString("Setting", std::string(100000, 'x'));  // many database pages
        prefs.SetString("name", "Zo\u00eb \U0001F600");
        prefs.SetString("empty", "");       // present, not missing
        prefs.SetString("binary", binary);  // bytes are kept, not text-checked
        prefs.SetString("gone", "soon");
        ASSERT_TRUE(prefs.Flush().ok());
        prefs.DeleteKey("gone");
        ASSERT_TRUE(prefs.Flush().ok());
    }
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(_file).ok());
    EXPECT_EQ(prefs.GetString("Common"), "AbC+/=");
    EXPECT_EQ(prefs.GetString("Setting"), std::string(100000, 'x'));
    EXPECT_EQ(prefs.GetString("name"), "Zo\u00eb \U0001F600");
    EXPECT_TRUE(prefs.HasKey("empty"));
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

        prefs.SetString("coin", "250");
        prefs.SetString("new", "value");
        prefs.DeleteKey("kept");
        EXPECT_EQ(prefs.GetString("coin"), "250");
        EXPECT_TRUE(prefs.HasKey("new"));
        EXPECT_FALSE(prefs.HasKey("kept"));
        EXPECT_TRUE(prefs.hasPendingChanges());
    }  // destroyed without Flush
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
        for (const char* key : {"Common", "Setting", "leaderboard", "someone else's key"}) {
            prefs.SetString(key, "v");
        }
        ASSERT_TRUE(prefs.Flush().ok());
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

TEST(Preferences, StoreWithoutFileKeepsTheSameRulesInMemory) {
    Preferences prefs;
    EXPECT_TRUE(prefs.file().empty());
    prefs.SetString("a", "1");
    prefs.SetString("b", "2");
    ASSERT_TRUE(prefs.Flush().ok());
    prefs.DeleteAll();
    prefs.SetString("b", "3");
    EXPECT_FALSE(prefs.HasKey("a"));
    ASSERT_TRUE(prefs.Flush().ok());
    EXPECT_FALSE(prefs.hasPendingChanges());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetString("b"), "3");
}

TEST_F(PreferencesFile, OpenFailureIsReportedAndNothingIsWrittenOverTheFile) {
    {
        std::ofstream junk(_file, std::ios::binary);
        junk << "this is not a database, it is somebody's notes";
    }
    struct Case {
        fs::path file;
        const char* reason;
    };
    const Case cases[] = {
        {_folder / "missing" / "prefs.db", "folder does not exist"},
        {_file, "file is not a SQLite database"},
        {_folder, "path is a folder"},
    };
    for (const Case& c : cases) {
        Preferences prefs;
        Status status = prefs.Open(c.file);
        EXPECT_FALSE(status.ok()) << c.reason;
        EXPECT_NE(status.error().find(c.file.string()), std::string::npos) << status.error();
        // The store falls back to memory only: flushing must not touch the unreadable file, and
        // says so instead of passing for a save.
        EXPECT_FALSE(prefs.writeProblem().empty()) << c.reason;
        prefs.SetString("Common", "x");
        EXPECT_FALSE(prefs.Flush().ok()) << c.reason;
        EXPECT_EQ(prefs.GetString("Common"), "x") << "the game plays on with the value in memory";
        EXPECT_TRUE(prefs.file().empty());
    }
    std::ifstream junk(_file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(junk), {}), "this is not a database, it is somebody's notes");
}

// Root ignores folder permissions, so the scenario runs in a child that gives up root first.
TEST_F(PreferencesFile, FlushIntoReadOnlyFolderFailsAndKeepsChangesPending) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(_folder.c_str(), 65534, 65534), 0);  // nobody
    }
    auto scenario = [&]() -> std::string {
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
        Preferences other;
        if (!other.Open(_file) || other.GetString("Common") != "old" || other.HasKey("Setting")) {
            return "the failed flush changed the stored values";
        }
        if (Status s = prefs.Flush(); !s) {
            return "retry once the folder is writable: " + s.error();
        }
        Preferences reopened;
        if (!reopened.Open(_file) || reopened.GetString("Common") != "new" || reopened.GetString("Setting") != "new") {
            return "the retried flush did not store the pending changes";
        }
        return {};
    };
    EXPECT_EXIT(
        {
            const std::string problem = scenario();
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(problem.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^\n$");
}

// A child flushes three keys with one counter value per flush, reports each finished flush
// through a pipe, and is killed at a different moment each round. Whatever it was doing, the
// file must then hold one whole flush: the last one reported, or the one after it when the kill
// fell between its commit and its report.
TEST_F(PreferencesFile, KilledWriterLeavesLastFlushedStateReadable) {
    const char* keys[] = {"Common", "Setting", "leaderboard"};
    long expectedAtLeast = 0;
    for (int round = 0; round < 24; ++round) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            Preferences prefs;
            if (!prefs.Open(_file)) {
                _exit(2);
            }
            long counter = std::atol(prefs.GetString("Common", "0").c_str());
            for (int i = 0; i < 100000; ++i) {
                ++counter;
                // Values of different sizes so that each flush rewrites a different set of pages.
                const std::string value = std::to_string(counter) + ":" + std::string(counter % 7 * 3000, 'z');
                for (const char* key : keys) {
                    prefs.SetString(key, value);
                }
                if (!prefs.Flush()) {
                    _exit(3);
                }
                if (write(reports[1], &counter, sizeof counter) != sizeof counter) {
                    _exit(4);
                }
            }
            _exit(0);
        }
        close(reports[1]);
        long lastReported = 0;
        ASSERT_EQ(read(reports[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported));
        // Killing at varied points of the loop is the aim; the durations are not asserted on.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 1700 % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself with code " << WEXITSTATUS(status);
        long report = 0;
        while (read(reports[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
            lastReported = report;
        }
        close(reports[0]);

        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file).ok());
        const std::string value = prefs.GetString("Common");
        for (const char* key : keys) {
            EXPECT_EQ(prefs.GetString(key), value) << "round " << round << ": keys of one flush disagree";
        }
        const long stored = std::atol(value.c_str());
        EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "round " << round << ": stored " << stored << ", last reported flush " << lastReported;
        EXPECT_GE(stored, expectedAtLeast);
        expectedAtLeast = stored;
    }
}

}  // namespace
}  // namespace horde
