/*
 * Checks how the save folder is chosen, prepared and locked. The fixture gives each of its tests a
 * fresh temporary folder and removes it afterwards, while EnvSwap lets a test change environment
 * variables without affecting the next one. The current folder and the environment belong to the
 * whole process, so tests that alter them must put them back.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/DataFolderLock.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "horde-folder-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own mutable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override { fs::remove_all(_folder); }
    fs::path _folder;
};

/// Sets (or, with nullptr, unsets) an environment variable for the life of the guard.
class EnvSwap {
public:
    // The old value is copied, because the pointer from getenv may not survive the setenv that
    // follows. An empty value sets the variable to empty, which differs from unsetting it with
    // nullptr.
    EnvSwap(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An empty optional means the variable did not exist before, so it is removed rather than set
    // to an empty string.
    ~EnvSwap() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, at the wrong moment.
    EnvSwap(const EnvSwap&) = delete;
    EnvSwap& operator=(const EnvSwap&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the guard; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

// A relative XDG_DATA_HOME was used as it was, so the saves followed the current folder.
TEST(DataFolder, FollowsTheXdgRuleAndFallsBackToTheHomeFolder) {
    struct Case {
        const char* why;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"an absolute XDG_DATA_HOME", "/srv/data", "/home/zed", "/srv/data/horde"},
        {"a relative XDG_DATA_HOME is ignored", "data", "/home/zed", "/home/zed/.local/share/horde"},
        {"an empty XDG_DATA_HOME is ignored", "", "/home/zed", "/home/zed/.local/share/horde"},
        {"no XDG_DATA_HOME", nullptr, "/home/zed", "/home/zed/.local/share/horde"},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass, so every case starts from the real environment.
        const EnvSwap xdg("XDG_DATA_HOME", c.xdg);
        const EnvSwap home("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(""), c.expected) << c.why;
        EXPECT_EQ(DataFolder::Resolve("/given"), "/given") << c.why << ": --data-dir wins";
    }
    // Without HOME, the account's home folder; never the current folder while there is one.
    const EnvSwap xdg("XDG_DATA_HOME", nullptr);
    const EnvSwap home("HOME", nullptr);
    EXPECT_TRUE(fs::path(DataFolder::Resolve("")).is_absolute()) << DataFolder::Resolve("");
}

// Two games on one folder each saved over the other's progress (17 + 17 coins from 20 left 37).
TEST_F(DataFolderTest, ASecondGameCannotTakeAFolderInUseAndTouchesNothingThere) {
    auto first = DataFolderLock::Acquire(_folder.string());
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE(first.value()->held());
    // Taken while the first lock is held, to show later that the refused attempt did not rewrite
    // the file.
    const auto before = fs::last_write_time(_folder / DataFolderLock::FileName);

    auto second = DataFolderLock::Acquire(_folder.string());
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("'" + _folder.string() + "' is in use by another running game"), std::string::npos)
        << second.error();
    EXPECT_EQ(fs::last_write_time(_folder / DataFolderLock::FileName), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(_folder)) ++files;
    EXPECT_EQ(files, 1u) << "only the lock file";

    // Destroying the first lock object is what frees the folder.
    first.value().reset();
    EXPECT_TRUE(DataFolderLock::Acquire(_folder.string())) << "free again once the first game is gone";
}

TEST_F(DataFolderTest, TheFolderIsAbsoluteSoAFileColonPathIsJustAFolder) {
    const fs::path old = fs::current_path();
    fs::current_path(_folder);
    std::string folder, error;
    const bool ok = DataFolder::Prepare("file:saves?mode=memory", folder, error);
    // Restored before the assertion, because a failing ASSERT returns at once and would leave the
    // process in a folder that TearDown deletes.
    fs::current_path(old);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(folder, (_folder / "file:saves?mode=memory").string());
    EXPECT_TRUE(fs::is_directory(folder));
}

// A folder too long for the database used to start and silently save nothing.
TEST_F(DataFolderTest, AFolderTooLongForTheSaveFileIsRefusedBeforeAnythingIsMade) {
    fs::path deep = _folder;
    // Three names of 200 characters with their separators add 603 to the path, well over the 504
    // in the message, though each name alone is short enough for common file systems.
    for (int i = 0; i < 3; ++i) deep /= std::string(200, 'd');
    std::string folder, error;
    EXPECT_FALSE(DataFolder::Prepare(deep.string(), folder, error));
    EXPECT_NE(error.find("more than the 504"), std::string::npos) << error;
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    // The first of the three levels is checked, since any creation would have had to begin there.
    EXPECT_FALSE(fs::exists(_folder / std::string(200, 'd'))) << "nothing was created";
}

}  // namespace
}  // namespace horde
