#include "app/BrowserGame.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

namespace horde {
namespace {

namespace fs = std::filesystem;

// The browser's side of a save: a database file that may lag behind the records the browser
// kept one by one, brought up to them at the next start.
class BrowserGameRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "horde-records-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _file = _folder / "preferences.db";
    }
    void TearDown() override { fs::remove_all(_folder); }

    // A file holding what an older copy of the folder held.
    void StoreInFile(std::initializer_list<std::pair<const char*, const char*>> records) {
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file));
        for (const auto& [key, value] : records) prefs.SetString(key, value);
        ASSERT_TRUE(prefs.Flush());
    }

    fs::path _folder;
    fs::path _file;
};

// A page ended after the browser kept a save but before the file's copy landed: the file still
// held 100 coins and the old name, while the player had been told of 3 more coins and a new one.
TEST_F(BrowserGameRecordsTest, KeptRecordsNewerThanTheFileWinAndAreWrittenToIt) {
    StoreInFile({{"Common", "old progress"}, {"Setting", "settings"}, {"Common.bak", "older"}});
    PersistentStorage::KeptRecords kept;
    kept.complete = true;
    kept.records = {{"Common", "new progress"}, {"Setting", "settings"}, {"Common.bak", "old progress"}};

    Preferences prefs;
    ASSERT_TRUE(prefs.Open(_file));
    BrowserGame::RestoreKeptRecords(prefs, true, kept);
    EXPECT_EQ(prefs.GetString("Common"), "new progress");
    EXPECT_EQ(prefs.GetString("Common.bak"), "old progress");
    EXPECT_FALSE(prefs.hasPendingChanges()) << "written to the file at once";

    Preferences reopened;
    ASSERT_TRUE(reopened.Open(_file));
    EXPECT_EQ(reopened.GetString("Common"), "new progress");
    EXPECT_EQ(reopened.GetString("Setting"), "settings");
}

// A reset (every key deleted) kept by the browser but not yet by the file must not bring the old
// progress back; nor may a key deleted since.
TEST_F(BrowserGameRecordsTest, KeysTheKeptRecordsLackAreDeletedFromTheFile) {
    StoreInFile({{"Common", "progress"}, {"Setting", "settings"}, {"leaderboard.1", "42"}});
    PersistentStorage::KeptRecords kept;
    kept.complete = true;
    kept.records = {{"Setting", "settings"}};

    Preferences prefs;
    ASSERT_TRUE(prefs.Open(_file));
    BrowserGame::RestoreKeptRecords(prefs, true, kept);
    Preferences reopened;
    ASSERT_TRUE(reopened.Open(_file));
    EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"Setting"});

    kept.records.clear();  // after a reset with nothing saved since
    BrowserGame::RestoreKeptRecords(reopened, true, kept);
    EXPECT_TRUE(reopened.Keys().empty());
}

// A profile saved by a page that kept only the file has no record set: the file is the truth
// and nothing of it may be lost on the upgrade.
TEST_F(BrowserGameRecordsTest, WithoutAKeptRecordSetTheFileStandsAsItIs) {
    StoreInFile({{"Common", "progress"}, {"Setting", "settings"}});
    PersistentStorage::KeptRecords none;  // not complete, as before any record was kept
    none.records = {{"Common", "a stray half set"}};

    Preferences prefs;
    ASSERT_TRUE(prefs.Open(_file));
    BrowserGame::RestoreKeptRecords(prefs, true, none);
    EXPECT_EQ(prefs.GetString("Common"), "progress");
    EXPECT_FALSE(prefs.hasPendingChanges());
}

}  // namespace
}  // namespace horde
