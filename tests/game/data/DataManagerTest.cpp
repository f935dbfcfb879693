/*
 * Tests how DataManager loads, saves, mends and resets its records over a Preferences store,
 * through damage, disk faults and restarts. A SaveRecordsSwap puts the static records onto a
 * test's own store; the test then writes raw values there, calls GetAllData and looks at the
 * records, the log, the notices and what was written back. Beside a record's key the store can
 * hold its last good copy (.bak), digests (.digest) and damaged values set aside (.corrupt.). A
 * save moves the previous sound value into the good copy, so tests that need one save twice.
 */
#include "game/data/DataManager.h"

#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "engine/prefs/Preferences.h"
#include "game/data/SaveDataCodec.h"

#include <sqlite3.h>

#include <unistd.h>
#include "support/FaultyDisk.h"
#include "support/SaveRecordsSwap.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// Each test gets its own store, so nothing leaks between tests through the static records.
class DataManagerTest : public testing::Test {
protected:
    test::TestWorld world;
    Preferences store;
    // Has to be declared after store: it takes the store's address, and members are destroyed in
    // reverse order, so the swap ends while the store still exists.
    test::SaveRecordsSwap records{&store};
};

// Written by another implementation of the format (OpenSSL's command line, UTF-16LE by Python),
// with the default key and IV.
constexpr const char* ForeignCommon =
    "zlJUWAwlmQ2ELIrKe353SH/Ujocnp26QZNtezaV2VelNM1I0YjK418eZqcdYamhx8PME5ZTqfEdW7Isv/"
    "ilgSJL6F8CeL0WVQzDlmzPVn1+z2lJpRM/"
    "gFYwMUt+XbAUV+/bN77L8BUUNYE6SxFaprzExUgQH13qx1vuEOXpy0TZFpNppXjC+KrjmZhwB5xerB1rUHWjsSL/"
    "DLbQlSdA1cjtDUWVURZuwJFGK7mAkG61q/"
    "GuFq0fjOLHQ8zKRYES0ylUcLrVwHQLuxgcY60yqwrnIVGL8GT4SG21sjAIl6krZeZ8K9bNv1BKifOEyfbbRyTjstP9/xdBqZbC4SBHa9eIS6Uf2+"
    "kcuOsJnIrktaxSpyu0p1ClFfSm21MlaMXKZEGGalfH97iqV6KBdN3lEyO+vSuneSz5/Hi5Wdxqpc4v8/"
    "4W6W81CqoMxqm0bdsugRG5ZhSycgioPYTot6jeln+"
    "bbFi7QvuAk+L67Hxm/dtQ=";

TEST_F(DataManagerTest, AnEmptyStoreGivesTheDefaults) {
    const auto& c = DataManager::commonData();
    EXPECT_EQ(c.selectedBossId, 0);
    EXPECT_EQ(c.coin, 100);
    EXPECT_TRUE(c.obtainedZombies.empty());
    EXPECT_EQ(c.selectedTeamId, 1);
    EXPECT_EQ(c.username, "Player Name");
    EXPECT_EQ(c.highestMinionCount, 0);
    EXPECT_EQ(c.totalMinion, 0);
    EXPECT_EQ(c.gameTheme, 1);
    EXPECT_EQ(c.totalKillCount, 0);
    EXPECT_FLOAT_EQ(DataManager::settingData().SEVolumne, 1.f);
    EXPECT_FLOAT_EQ(DataManager::settingData().BGMVolume, 0.25f);
    // A missing record with no copy beside it is a new player, not damage, so loading writes no
    // repaired record and sets nothing aside.
    EXPECT_TRUE(store.Keys().empty()) << "nothing is written before the first save";
}

TEST_F(DataManagerTest, ReadsAValueWrittenByAnotherImplementation) {
    // Written straight into the store; the records in memory do not change until GetAllData reads
    // it.
    store.SetString("Common", ForeignCommon);
    DataManager::GetAllData();
    const auto& c = DataManager::commonData();
    EXPECT_EQ(c.selectedBossId, 2003);
    EXPECT_EQ(c.coin, 250);
    EXPECT_EQ(c.obtainedZombies, (std::vector<int>{2003, 2001}));
    EXPECT_EQ(c.selectedTeamId, 4);
    // The name holds a two-byte UTF-8 character and one outside the basic plane, which takes a
    // surrogate pair in UTF-16, so both conversions are exercised.
    EXPECT_EQ(c.username, "Zo\u00eb \U0001F9DF");
    EXPECT_EQ(c.totalKillCount, 12);
    // And what we write is the same bytes for the same record.
    DataManager::SaveData(DataManager::Key::Common, false);
    // Equal bytes need the same field order and number format in the JSON as well as the same text
    // encoding and cipher. A change to one of them would show here, and would make stored saves
    // unreadable or different.
    EXPECT_EQ(store.GetString("Common"), ForeignCommon);
}

TEST_F(DataManagerTest, RecordOperationsRefuseBadAmountsWithoutSaving) {
    auto& c = DataManager::commonData();
    EXPECT_FALSE(c.AddCoin(0, true));
    EXPECT_FALSE(c.AddCoin(-5, true));
    EXPECT_FALSE(c.SpendCoin(0, true));
    // One coin more than the 100 a new record holds. Spending exactly 100 is allowed further down
    // and leaves 0.
    EXPECT_FALSE(c.SpendCoin(101, true));
    EXPECT_EQ(c.coin, 100);
    EXPECT_FALSE(c.ObtainZombie(0, true));
    c.AddTotalMinion(0, true);
    // Each call above asked for a save, so the missing key shows that a refusal returns before the
    // saving step.
    EXPECT_FALSE(store.HasKey("Common")) << "refusals save nothing";

    EXPECT_TRUE(c.SpendCoin(100, true));
    EXPECT_EQ(c.coin, 0);
    EXPECT_TRUE(c.ObtainZombie(2001, true));
    // A second copy of an owned id is refused, so the list keeps one entry for it.
    EXPECT_FALSE(c.ObtainZombie(2001, true));
    EXPECT_EQ(c.obtainedZombies, std::vector<int>{2001});
    EXPECT_TRUE(c.IsObtained(2001));
    c.AddTotalMinion(7, true);
    EXPECT_EQ(c.totalMinion, 7);
    EXPECT_TRUE(store.HasKey("Common"));
}

TEST_F(DataManagerTest, SetCharacterDrawsATeamAndTellsAfterSaving) {
    auto& c = DataManager::commonData();
    int told = 0;
    bool savedWhenTold = false;
    Connection connection = c.onSelectedBossChanged().Connect([&] {
        ++told;
        savedWhenTold = store.HasKey("Common");
    });
    // The team is drawn at random, so the range is checked over forty draws. The draw stays within
    // 1 to 8 although the colour table goes up to team 10.
    for (int i = 0; i < 40; ++i) {
        c.SetCharacter(2001, true);  // the same boss still draws a team and tells
        EXPECT_GE(c.selectedTeamId, 1);
        EXPECT_LE(c.selectedTeamId, 8);
    }
    EXPECT_EQ(told, 40);
    EXPECT_TRUE(savedWhenTold);
    // The reload puts default values into the record, but the signal and its subscriber must
    // survive, so the next SetCharacter raises the count to 41.
    DataManager::ResetAllData();
    DataManager::commonData().SetCharacter(2002, false);
    EXPECT_EQ(told, 41) << "subscribers stay with the record across a reload";
}

// The names cover UTF-8 characters of one, two, three and four bytes, and the quote and backslash
// that JSON has to escape.
TEST_F(DataManagerTest, StoredValuesAreWholeBlocksAndRoundTripAnyName) {
    for (const char* name : {"A", "Zo\u00eb", "\u5f71\u306e\u738b", "\U0001F9DF\U0001F9DF", "quote\" and \\ slash"}) {
        DataManager::commonData().username = name;
        DataManager::SaveData(DataManager::Key::Common, true);
        auto bytes = Base64::Decode(store.GetString("Common"));
        ASSERT_TRUE(bytes);
        // The cipher works on blocks of 16 bytes, so a stored value of another length could not be
        // decrypted.
        EXPECT_EQ(bytes.value().size() % 16, 0u);
        DataManager::GetAllData();
        EXPECT_EQ(DataManager::commonData().username, name);
        // The same text also goes through the cipher alone, without JSON around it, so a failure
        // can be placed in one layer or the other.
        EXPECT_EQ(
            DataManager::Decrypt(DataManager::Encrypt(name, DataManager::SECRET_KEY()), DataManager::SECRET_KEY()),
            name);
    }
    EXPECT_EQ(DataManager::Encrypt("", DataManager::SECRET_KEY()), "");
    EXPECT_TRUE(world.Logged(LogLevel::Error, "input string for data encryption is null or empty!"));
    EXPECT_EQ(DataManager::Decrypt("", DataManager::SECRET_KEY()), "");
    EXPECT_TRUE(world.Logged(LogLevel::Error, "input string for data decryption is null or empty!"));
}

TEST_F(DataManagerTest, AKeyTheRecordLacksKeepsItsDefault) {
    // A record with two of its fields. Absent fields are not treated as damage: they keep their
    // defaults and the two present ones are taken.
    store.SetString("Common", DataManager::Encrypt(R"({"coin":5,"username":"Old"})", DataManager::SECRET_KEY()));
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 5);
    EXPECT_EQ(DataManager::commonData().username, "Old");
    EXPECT_EQ(DataManager::commonData().gameTheme, 1);
    // GetData gives back a record of its own read from the store, or an empty result for a key
    // that is not there.
    EXPECT_EQ(*DataManager::GetData<DataManager::Common>("Common")->username.c_str(), 'O');
    EXPECT_FALSE(DataManager::GetData<DataManager::Common>("Nope"));
}

TEST_F(DataManagerTest, ResetDeletesEveryKeyAndLoadsTheDefaults) {
    // A key that belongs to none of the records. Reset empties the whole store, so it goes as
    // well.
    store.SetString("SomethingElse", "x");
    DataManager::commonData().coin = 999;
    DataManager::SaveAllData();
    DataManager::ResetAllData();
    // The defaults live in memory alone after a reset; nothing is stored until the next save.
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(DataManager::commonData().coin, 100);
}

TEST_F(DataManagerTest, ADamagedValueIsKeptAsideAndTheLastGoodCopyLoads) {
    auto& c = DataManager::commonData();
    // The first save stores 300. The second stores 400 and moves the 300 record into the good
    // copy, which is why a damaged value below loads as 300 and not 400.
    c.coin = 300;
    DataManager::SaveData(DataManager::Key::Common, true);
    c.coin = 400;
    DataManager::SaveData(DataManager::Key::Common, true);  // keeps the 300 record as the good copy

    // Each row fails at a different stage. "AAAA" is valid Base64 but decodes to 3 bytes, less
    // than one block; 32 bytes are two whole blocks and fail in the decryption itself; the long
    // run of 'A' is refused for its size.
    struct Case {
        const char* why;
        std::string value;
        const char* stage;
    } cases[] = {
        {"not Base64", "this is *not* base64", "the value is not Base64"},
        {"not whole blocks", "AAAA", "the value does not decrypt"},
        {"another key's cipher text", Base64::Encode(std::vector<std::uint8_t>(32, 7)), "the value does not decrypt"},
        {"too large", std::string(SaveDataCodec::MaxStoredSize + 4, 'A'), "the value is too large"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        // Cleared for each row, so the error found below belongs to this value.
        world.log.clear();
        store.SetString("Common", k.value);
        DataManager::GetAllData();
        EXPECT_EQ(DataManager::commonData().coin, 300) << "loaded from the last good copy";
        EXPECT_TRUE(world.Logged(LogLevel::Error, std::string("Save data 'Common' cannot be read: ") + k.stage + "."));
        for (const auto& r : world.log) EXPECT_EQ(r.message.find("qumfa"), std::string::npos) << "never the key";
    }
    int kept = 0;
    // rfind with position 0 can match at the very start alone, which makes this a test for the
    // prefix.
    for (const auto& key : store.Keys()) kept += key.rfind("Common.corrupt.", 0) == 0 ? 1 : 0;
    // The four rows each set a damaged value aside, one more than are kept, so the first of them
    // has been removed by now.
    EXPECT_EQ(kept, DataManager::CorruptCopiesKept) << "the newest few damaged values are kept";

    // With the copy gone there is nothing left to restore from, so the load falls through to the
    // 100 coins of a new record.
    store.DeleteKey("Common.bak");
    store.SetString("Common", "!!!");
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 100) << "no good copy: the defaults";
}

// The stored value of a record text, as the game writes it.
std::string Sealed(const std::string& json) { return DataManager::Encrypt(json, DataManager::SECRET_KEY()); }

// A value written by a build that kept no digest beside its records.
void StoreAsOlderBuild(Preferences& store, const std::string& key, const std::string& value) {
    // Writes the value first and then drops the digest, so the load has to judge the value by its
    // content.
    store.SetString(key, value);
    store.DeleteKey(key + ".digest");
}

int CountCopies(const Preferences& store, const std::string& key) {
    // Counts by key prefix, so the time and number that follow it in the name do not matter.
    int kept = 0;
    for (const auto& k : store.Keys()) kept += k.rfind(key + ".corrupt.", 0) == 0 ? 1 : 0;
    return kept;
}
bool KeptAsCopy(const Preferences& store, const std::string& key, const std::string& value) {
    for (const auto& k : store.Keys()) {
        // Looks for the exact stored text, which shows that the damaged value was set aside
        // unchanged.
        if (k.rfind(key + ".corrupt.", 0) == 0 && store.GetString(k) == value) return true;
    }
    return false;
}
int StoredCoins(const Preferences& store, const std::string& key) {
    // Reads what is in the store, not the record in memory, so a test can tell a write-back from a
    // repair made in memory alone.
    const std::string text = DataManager::Decrypt(store.GetString(key), DataManager::SECRET_KEY());
    auto read = JsonReader::ReadObject<DataManager::Common>(text);
    // -1 stands for text that is no record. It cannot be mistaken for an amount the game keeps,
    // because loading raises negative coins to 0.
    return read ? read.value().value.coin : -1;
}

// Before, these loaded as a fresh install: no copy was kept, the last good copy was skipped and
// the next save moved the damaged value over it.
TEST_F(DataManagerTest, ARecordThatDoesNotDecodeToARecordIsRestoredFromTheLastGoodCopy) {
    // The sealed rows decrypt without error, so the damage has to be recognised from the content:
    // not one known field with a value of the right type comes out of them.
    struct Case {
        const char* why;
        std::string value;
    } cases[] = {
        {"an empty value", ""},
        {"an empty object", Sealed("{}")},
        {"none of the record's fields", Sealed(R"({"somethingElse":1})")},
        {"every field of the wrong type",
         Sealed(R"({"coin":"5000","selectedBossId":"2001","username":7,"obtainedZombies":{}})")},
        {"a JSON array, not an object", Sealed("[1,2,3]")},
        {"not JSON at all", Sealed("coins: lots")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        // A new store and a nested swap for each row keep the copies and notices of one case out
        // of the next.
        Preferences fresh;
        const test::SaveRecordsSwap records(&fresh);
        auto& c = DataManager::commonData();
        c.coin = 300;
        DataManager::SaveData(DataManager::Key::Common, true);
        c.coin = 400;
        DataManager::SaveData(DataManager::Key::Common, true);  // the 300 record is the good copy
        world.log.clear();

        // The digest of the 400 record stays beside the new value, since this writes the one key.
        fresh.SetString("Common", k.value);
        DataManager::GetAllData();
        EXPECT_EQ(DataManager::commonData().coin, 300) << "loaded from the last good copy";
        EXPECT_TRUE(KeptAsCopy(fresh, "Common", k.value)) << "the damaged value is kept";
        EXPECT_GE(world.CountLogged(LogLevel::Error), 1);
        EXPECT_EQ(DataManager::TakeNotices(),
                  std::vector<std::string>{"Damaged save data was restored from an earlier copy."});
        // TakeNotices hands the list over and empties it, so the player sees each message once.
        EXPECT_TRUE(DataManager::TakeNotices().empty()) << "told once";

        // Two saves later the good copy holds the first of them, never a record of defaults.
        DataManager::commonData().coin = 301;
        DataManager::SaveData(DataManager::Key::Common, true);
        // The load had already written the restored 300 record back. Saving 301 therefore moves
        // 300 into the good copy, and saving 302 moves 301 there.
        EXPECT_EQ(StoredCoins(fresh, "Common.bak"), 300);
        DataManager::commonData().coin = 302;
        DataManager::SaveData(DataManager::Key::Common, true);
        EXPECT_EQ(StoredCoins(fresh, "Common.bak"), 301);
    }
}

TEST_F(DataManagerTest, AFieldOfTheWrongTypeComesFromTheLastGoodCopyElseItsDefault) {
    // In each row the coins cannot be used while the name and kill count can. 1e30 is a number,
    // but it does not fit an int, so it is handled like one of the wrong type.
    struct Case {
        const char* why;
        const char* json;
        bool withGoodCopy;
        int coin;
    } cases[] = {
        {"coins as text, with a good copy", R"({"coin":"5000","username":"New","totalKillCount":9})", true, 300},
        {"coins past int, with a good copy", R"({"coin":1e30,"username":"New","totalKillCount":9})", true, 300},
        {"coins as text, no good copy", R"({"coin":"5000","username":"New","totalKillCount":9})", false, 100},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        Preferences fresh;
        const test::SaveRecordsSwap records(&fresh);
        if (k.withGoodCopy) {
            // Differs from the damaged record in each field, so the checks below show which record
            // a value came from: coins 300 from the copy, "New" and 9 from the damaged one.
            fresh.SetString("Common.bak", Sealed(R"({"coin":300,"username":"Old","totalKillCount":2})"));
        }
        fresh.SetString("Common", Sealed(k.json));
        DataManager::GetAllData();
        const auto& c = DataManager::commonData();
        EXPECT_EQ(c.coin, k.coin);
        EXPECT_EQ(c.username, "New") << "the good fields stay";
        EXPECT_EQ(c.totalKillCount, 9);
        // The whole damaged value is set aside although most of it was used.
        EXPECT_TRUE(KeptAsCopy(fresh, "Common", Sealed(k.json)));
        const auto notices = DataManager::TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        // Only the bad field starts over: the player is not told that everything did.
        EXPECT_EQ(notices.front(), k.withGoodCopy ? "Damaged save data was restored from an earlier copy."
                                                  : "Part of the save data was damaged and set aside; what could not "
                                                    "be restored starts from its defaults.");
        // The repaired record was written back, and the good copy is still the good copy.
        EXPECT_EQ(StoredCoins(fresh, "Common"), k.coin);
        if (k.withGoodCopy) {
            // Writing the repaired record back must not move the damaged one into the good copy,
            // as an ordinary save would do with the previous value.
            EXPECT_EQ(StoredCoins(fresh, "Common.bak"), 300);
        }
    }
}

TEST_F(DataManagerTest, ADamagedLoadWithoutAGoodCopyNeverPutsDefaultsInItsPlace) {
    // Neither the record nor its copy can be read, so the defaults are all that is left to play
    // with.
    store.SetString("Common", Sealed("{}"));
    store.SetString("Common.bak", "damaged too");
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 100);
    EXPECT_EQ(DataManager::TakeNotices().size(), 1u) << "the player is told the progress could not be restored";
    // Two saves would normally put the first of them, 150, into the copy. After a load that fell
    // back to defaults the copy is left alone, so even a damaged one stays available.
    for (int coin : {150, 160}) {
        DataManager::commonData().coin = coin;
        DataManager::SaveData(DataManager::Key::Common, true);
    }
    EXPECT_EQ(store.GetString("Common.bak"), "damaged too") << "a record made from defaults never takes its place";
    // Saving itself goes on as usual: the record under its own key holds the latest amount.
    EXPECT_EQ(StoredCoins(store, "Common"), 160);
}

TEST_F(DataManagerTest, ADamagedSettingIsRewrittenSoItIsCopiedAndLoggedOnce) {
    store.SetString("Setting", "!!!");
    DataManager::GetAllData();
    // The first load sets the damaged value aside and writes a sound record in its place.
    EXPECT_EQ(CountCopies(store, "Setting"), 1);
    EXPECT_FLOAT_EQ(DataManager::settingData().BGMVolume, 0.25f);
    world.log.clear();
    // Three more starts. Without the write-back each of them would find the damage again, log it
    // and add another copy.
    for (int start = 0; start < 3; ++start) DataManager::GetAllData();
    EXPECT_EQ(world.CountLogged(LogLevel::Error), 0) << "the repaired record loads cleanly";
    EXPECT_EQ(CountCopies(store, "Setting"), 1);
    EXPECT_TRUE(DataManager::GetData<DataManager::SettingManageData>("Setting"));
}

TEST_F(DataManagerTest, CoinsAndCountersStopAtTheLargestIntAndLoadClampedAtZero) {
    auto& c = DataManager::commonData();
    // Five below the limit, so adding 40 would overflow an int. The sum stops at INT_MAX and the
    // call still counts as a success.
    c.coin = INT_MAX - 5;
    EXPECT_TRUE(c.AddCoin(40, false));
    EXPECT_EQ(c.coin, INT_MAX);
    c.totalMinion = INT_MAX - 1;
    c.AddTotalMinion(17, false);
    EXPECT_EQ(c.totalMinion, INT_MAX);
    c.totalKillCount = INT_MAX;
    // At the limit a kill changes nothing; from 4 the same call gives 5.
    c.CountKill();
    EXPECT_EQ(c.totalKillCount, INT_MAX);
    c.totalKillCount = 4;
    c.CountKill();
    EXPECT_EQ(c.totalKillCount, 5);

    // The values have the right type but are below 0. Each is raised to 0 on its own, and the log
    // names the field and the amount found.
    store.SetString(
        "Common",
        Sealed(R"({"coin":-50,"totalKillCount":-1,"totalMinion":-7,"highestMinionCount":-2,"username":"A"})"));
    world.log.clear();
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 0);
    EXPECT_EQ(DataManager::commonData().totalKillCount, 0);
    EXPECT_EQ(DataManager::commonData().totalMinion, 0);
    EXPECT_EQ(DataManager::commonData().highestMinionCount, 0);
    EXPECT_TRUE(world.Logged(LogLevel::Warning, "Save data 'Common': coin was -50, below 0; set to 0."));
}

TEST_F(DataManagerTest, TheNameIsCutToTwentyFourCharactersWhereItIsSavedAndLoaded) {
    // A name of 393,037 characters once saved a record that the next start refused to load.
    auto& c = DataManager::commonData();
    // The record in memory may hold a name of this length; it is the save that cuts it. Otherwise
    // the stored value could grow past the size that loading accepts, and the coins would be lost
    // with it.
    c.username = std::string(393037, 'x');
    c.coin = 777;
    DataManager::SaveData(DataManager::Key::Common, true);
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().username, std::string(24, 'x'));
    EXPECT_EQ(DataManager::commonData().coin, 777) << "the record saved loads back";

    // Characters, not bytes: a name of 30 four-byte characters keeps 24 whole ones.
    std::string zombies;
    for (int i = 0; i < 30; ++i) zombies += "\U0001F9DF";
    // Stored directly, so the long name has not been cut by a save and the loading side has to do
    // it.
    StoreAsOlderBuild(store, "Common", Sealed(R"({"username":")" + zombies + R"("})"));
    DataManager::GetAllData();
    // 24 characters of four bytes each are 96 bytes. A cut by bytes would have stopped after six
    // characters.
    EXPECT_EQ(DataManager::commonData().username, zombies.substr(0, std::size_t{24} * 4));
    // Mixes characters of one, two and three bytes. The twenty-fourth is the space after "long",
    // so the cut keeps that space and drops "horde".
    const std::string mixed = "Zo\u00eb the \u5f71\u306e\u738b of the long horde";  // 26 characters
    DataManager::commonData().username = mixed;
    DataManager::SaveData(DataManager::Key::Common, true);
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().username, "Zo\u00eb the \u5f71\u306e\u738b of the long ");
}

TEST_F(DataManagerTest, ARecordThatWouldNotLoadIsNotSavedAndTheStoredOneStays) {
    auto& c = DataManager::commonData();
    c.coin = 300;
    DataManager::SaveData(DataManager::Key::Common, true);
    // A record past the size that loading accepts (a list of a quarter million bosses).
    for (int id = 1; id <= 250000; ++id) c.obtainedZombies.push_back(id);
    c.coin = 5;
    world.log.clear();
    DataManager::SaveData(DataManager::Key::Common, true);
    // The refusal comes before the store is touched, so the 300 record is still there and not a
    // shortened or empty one.
    EXPECT_EQ(StoredCoins(store, "Common"), 300) << "the old value is kept";
    EXPECT_GE(world.CountLogged(LogLevel::Error), 1);
}

TEST_F(DataManagerTest, AStoreThatCannotWriteTellsThePlayerOnce) {
    Preferences unwritable;
    // The folder does not exist, so the file cannot be created and Open reports failure. The store
    // object can still be used, which is why it may be handed to the records.
    EXPECT_FALSE(unwritable.Open("/nonexistent-folder-of-horde/preferences.db"));
    const test::SaveRecordsSwap records(&unwritable);
    const auto notices = DataManager::TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    // Just the beginning is compared, since the rest carries the reason and depends on the system.
    EXPECT_EQ(notices.front().rfind("Progress will not be kept this run: ", 0), 0u) << notices.front();
    EXPECT_TRUE(DataManager::TakeNotices().empty());
}

TEST_F(DataManagerTest, SteeringAndSeenHintsAreKeptAndAnOlderSettingLoadsClassicWithEveryHintDue) {
    // Written before the steering choice and the hints existed: only the two volumes.
    store.SetString("Setting", DataManager::Encrypt(R"({"SEVolumne":0.5,"BGMVolume":0.1})", DataManager::SECRET_KEY()));
    DataManager::GetAllData();
    DataManager::SettingManageData& settings = DataManager::settingData();
    EXPECT_FLOAT_EQ(settings.SEVolumne, 0.5f);
    EXPECT_EQ(settings.steeringMode(), SteeringMode::Classic);
    EXPECT_FALSE(settings.seenSteeringHint);
    EXPECT_FALSE(settings.seenBiteHint);
    EXPECT_FALSE(settings.seenSafeCircleHint);

    // The record holds the mode as a plain integer. That is why steeringMode has to deal with
    // numbers that match no mode, as the rows below show.
    settings.steering = static_cast<int>(SteeringMode::Direct);
    settings.seenBiteHint = true;
    DataManager::SaveData(DataManager::Key::Setting, true);
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::settingData().steeringMode(), SteeringMode::Direct);
    EXPECT_TRUE(DataManager::settingData().seenBiteHint);
    EXPECT_FALSE(DataManager::settingData().seenSteeringHint);

    struct Row {
        int stored;
        SteeringMode played;
        const char* why;
    };
    const Row rows[] = {
        {0, SteeringMode::Classic, "Classic"},
        {1, SteeringMode::Direct, "Direct"},
        {7, SteeringMode::Classic, "a number no build wrote steers the default way"},
        {-1, SteeringMode::Classic, "so does a negative one"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        DataManager::SettingManageData record;
        record.steering = r.stored;
        // The mapping happens when the mode is read: 0 and 1 give their modes, 7 and -1 give
        // Classic.
        EXPECT_EQ(record.steeringMode(), r.played);
    }
}

// Needs a real file, so it stands outside the fixture. Each block opens the store, works on it and
// closes it at its end, as one run of the game would.
TEST(DataManagerFile, ProgressSurvivesARestart) {
    test::TestWorld world;
    // The process id in the name keeps test runs that overlap apart.
    const auto folder = std::filesystem::temp_directory_path() / ("horde-dm-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);  // what a failed run before this one left
    std::filesystem::create_directories(folder);
    {
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        const test::SaveRecordsSwap records(&store);
        DataManager::commonData().coin = 1234;
        // The coins above were set without a save. This call saves the whole record, so they are
        // written together with the new id.
        DataManager::commonData().ObtainZombie(2004, true);
    }
    {
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        const test::SaveRecordsSwap records(&store);
        EXPECT_EQ(DataManager::commonData().coin, 1234);
        EXPECT_TRUE(DataManager::commonData().IsObtained(2004));
    }
    // Runs after both blocks have closed their stores, so no open database is left in the folder.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace horde

namespace horde {
namespace {

/// Two saves, so that "Common" holds the 4242-coin record and its last good copy the 300 one.
class DataManagerDamageTest : public DataManagerTest {
protected:
    // Leaves both records with a good copy and a digest beside them, then takes a snapshot of the
    // whole store for Restore to return to. The JSON in written and writtenSetting is what a load
    // has to give back to count as unharmed.
    void SetUp() override {
        auto& c = DataManager::commonData();
        c.coin = 300;
        c.obtainedZombies = {2001};
        DataManager::SaveData(DataManager::Key::Common, true);
        c.coin = 4242;
        // More than the coins differ between the two saves, so a load that fell back to the copy
        // cannot pass for the record itself.
        c.obtainedZombies = {2001, 2003};
        c.selectedBossId = 2003;
        DataManager::SaveData(DataManager::Key::Common, true);
        DataManager::settingData().SEVolumne = 0.5f;
        DataManager::SaveData(DataManager::Key::Setting, true);
        DataManager::settingData().BGMVolume = 0.75f;
        DataManager::SaveData(DataManager::Key::Setting, true);
        written = DataRecordMapper::ToJson(DataManager::commonData());
        writtenSetting = DataRecordMapper::ToJson(DataManager::settingData());
        for (const std::string& key : store.Keys()) original[key] = store.GetString(key);
    }
    void Restore() {
        // Emptying the store first also removes what a load has added, such as copies set aside.
        // The records in memory are not touched, so a test has to call GetAllData to see the
        // restored state.
        for (const std::string& key : store.Keys()) store.DeleteKey(key);
        for (const auto& [key, value] : original) store.SetString(key, value);
    }
    std::string written;  // the records last saved, as JSON
    std::string writtenSetting;
    std::map<std::string, std::string> original;
};

// Records carried no integrity check: a flip that garbled a key name reset that field without a
// word (4242 coins became 100), and the next save put the garbled record over the good copy.
TEST_F(DataManagerDamageTest, EverySingleBitFlipOfAStoredRecordIsDetectedOrHarmless) {
    // The keys cover the records, their digests and the copy. For the record itself, falling back
    // to the 300-coin copy would count as wrong: the value last written has to come back.
    struct Case {
        const char* why;
        const char* key;
    } cases[] = {
        {"the record itself: the digest finds the flip and the value written comes back", "Common"},
        {"the record's digest: its own check tells it is the digest that is damaged", "Common.digest"},
        {"the last good copy: not read while the record is sound", "Common.bak"},
        {"the copy's digest", "Common.bak.digest"},
        {"the settings record, the smallest one", "Setting"},
        {"the settings' digest", "Setting.digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string value = original.at(c.key);
        int flips = 0, wrong = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                // Needed before each flip, because the load before it may have repaired the store
                // or set a copy aside.
                Restore();
                std::string flipped = value;
                // Shifting 1 by bit flips one bit of one stored character: 'A' is 0x41, and with
                // bit 1 flipped it becomes 0x43, 'C', which is Base64 as well. Some flips
                // therefore pass the Base64 stage and have to be found later.
                flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
                store.SetString(c.key, flipped);
                DataManager::GetAllData();
                ++flips;
                // Both records are compared after each flip, so damage to one that changed the
                // other would be found too.
                if (DataRecordMapper::ToJson(DataManager::commonData()) != written ||
                    DataRecordMapper::ToJson(DataManager::settingData()) != writtenSetting) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << flips << " flips";
        // Guards against passing on next to nothing: the stored value has to be longer than 40
        // characters.
        EXPECT_GT(flips, 8 * 40);
    }
}

TEST_F(DataManagerDamageTest, ARecordChangedBeyondOneBitIsDamagedAndTheLastGoodCopyLoads) {
    // A garbled key name: the text still reads, with the coins at their default.
    std::string text = written;
    // Changes one letter of the key name. The text is still valid JSON and decrypts, but coin is
    // now an absent field, which would quietly load as 100 if the digest were not compared.
    text.replace(text.find("\"coin\""), 6, "\"cOin\"");
    store.SetString("Common", Sealed(text));
    world.log.clear();
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 300) << "the last good copy, not the default 100";
    EXPECT_TRUE(world.Logged(
        LogLevel::Error, "Save data 'Common' cannot be read: it is not the value last written (its digest differs)."));
    EXPECT_TRUE(KeptAsCopy(store, "Common", Sealed(text)));
    EXPECT_EQ(StoredCoins(store, "Common.bak"), 300) << "the good copy was not replaced by the damaged record";
    EXPECT_EQ(DataManager::TakeNotices(),
              std::vector<std::string>{"Damaged save data was restored from an earlier copy."});
}

// Something that writes a record and leaves its digest as it was (an older build, a store that
// persists one key at a time and was stopped between the two) wrote a record, not damage.
TEST_F(DataManagerDamageTest, AWholeRecordBesideAStaleDigestIsTakenAndGetsANewDigest) {
    DataManager::Common rewritten;
    rewritten.coin = 999;
    rewritten.obtainedZombies = {2001, 2003, 2004};
    // ToJson writes the complete record, unlike the text with the garbled name in the test before.
    // That is what lets the load take a value whose digest differs.
    store.SetString("Common", Sealed(DataRecordMapper::ToJson(rewritten)));
    world.log.clear();
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 999);
    EXPECT_EQ(CountCopies(store, "Common"), 0) << "nothing was damaged";
    // The differing digest is reported once, as a warning and not as an error, and is replaced
    // during this load.
    EXPECT_EQ(world.CountLogged(LogLevel::Warning), 1);
    world.log.clear();
    DataManager::GetAllData();
    EXPECT_EQ(world.CountLogged(LogLevel::Warning), 0) << "the new digest matches";
}

// A missing record beside a good last copy started a new player, whose first save then wrote
// the defaults over the copy.
TEST_F(DataManagerDamageTest, AMissingRecordBesideAGoodLastCopyIsRestoredFromIt) {
    // The digest goes too, so nothing is left to show that the record existed except its copy.
    store.DeleteKey("Common");
    store.DeleteKey("Common.digest");
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 300);
    EXPECT_EQ(DataManager::commonData().obtainedZombies, std::vector<int>{2001});
    // The write-back leaves the copy as it was. Both hold 300 now, and a first save by the player
    // cannot put defaults over it.
    EXPECT_EQ(StoredCoins(store, "Common"), 300) << "written back at once";
    EXPECT_EQ(StoredCoins(store, "Common.bak"), 300);
    EXPECT_EQ(DataManager::TakeNotices(),
              std::vector<std::string>{"Damaged save data was restored from an earlier copy."});

    // A copy whose digest says it is damaged is no good copy: a fresh start then.
    Restore();
    store.DeleteKey("Common");
    // Replaces the copy but not its digest, so the two no longer match. The 99999 coins must not
    // be taken; the result is the 100 of a new player.
    store.SetString("Common.bak", Sealed(R"({"coin":99999})"));
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 100);
}

// After the clock went back, copies were pruned by their time names, so the copy just made had
// the oldest name and went in the same save.
TEST_F(DataManagerDamageTest, KeptCopiesArePrunedByTheOrderTheyWereWrittenInNeverTheNewest) {
    // A million seconds is more than eleven days ahead, so the copy that the load makes now gets
    // an earlier time than the three prepared ones.
    const long long future = static_cast<long long>(std::time(nullptr)) + 1000000;
    // Written by an older build, then by this one while the clock ran ahead.
    store.SetString("Common.corrupt." + std::to_string(future + 50), "oldest");
    store.SetString("Common.corrupt." + std::to_string(future) + ".1", "older");
    store.SetString("Common.corrupt." + std::to_string(future - 9) + ".2", "newer");
    store.SetString("Common", "damaged now");
    DataManager::GetAllData();
    // Three prepared copies and the new one make four, so one has to go, and it must be the one
    // without a number.
    EXPECT_EQ(CountCopies(store, "Common"), DataManager::CorruptCopiesKept);
    EXPECT_TRUE(KeptAsCopy(store, "Common", "damaged now")) << "the copy just made stays";
    EXPECT_FALSE(KeptAsCopy(store, "Common", "oldest"));
    EXPECT_TRUE(KeptAsCopy(store, "Common", "older"));
    EXPECT_TRUE(KeptAsCopy(store, "Common", "newer"));
}

TEST(DataManagerFile, APendingSaveIsWrittenAtExitAndADamagedFileIsToldOnce) {
    test::TestWorld world;
    std::string pattern = (std::filesystem::temp_directory_path() / "horde-dm-exit-XXXXXX").string();
    // mkdtemp replaces the X characters in the string it is given, so the string has to be
    // writable and holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    {
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        const test::SaveRecordsSwap records(&store);
        {
            // The inner block limits the fault: when disk goes out of scope writing works again,
            // while the store and its records live on.
            test::FaultyDisk disk;
            // Starts at the next disk operation after those already counted, so opening the store
            // succeeded and the save below is the first to fail.
            disk.FailFrom(disk.points() + 1, SQLITE_IOERR);
            DataManager::commonData().coin = 321;
            DataManager::SaveData(DataManager::Key::Common, true);
            EXPECT_EQ(DataManager::saveProblem(),
                      "Progress could not be saved: the save file could not be written. It will be saved as soon as "
                      "saving works again.");
            // A failed try keeps the save pending, so it can be tried again.
            EXPECT_FALSE(DataManager::FlushPending()) << "still failing";
        }
        // No new SaveData call is made: the 321 coins are written from the pending save, and the
        // problem text is cleared with it.
        EXPECT_TRUE(DataManager::FlushPending()) << "the try at exit";
        EXPECT_TRUE(DataManager::saveProblem().empty());
    }
    {
        // A failed open plays on the stored progress and says that saving will be tried again.
        test::FaultyDisk disk;
        // Set before the store is opened, since the fault concerns the opening. Open still reports
        // success, and the stored 321 coins can be played on.
        disk.FailOpens(1);
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        const test::SaveRecordsSwap records(&store);
        EXPECT_EQ(DataManager::commonData().coin, 321);
        EXPECT_EQ(
            DataManager::TakeNotices(),
            std::vector<std::string>{"Progress could not be saved: the save file could not be opened just now. It "
                                     "will be saved as soon as saving works again."});
    }
    // Done once the stores above are closed. Truncating first leaves a file that is no database at
    // all.
    std::ofstream(folder / "preferences.db", std::ios::binary | std::ios::trunc) << "garbage over the save";
    Preferences store;
    // A damaged file does not make Open fail either; the player hears of it through a notice.
    ASSERT_TRUE(store.Open(folder / "preferences.db"));
    const test::SaveRecordsSwap records(&store);
    const auto notices = DataManager::TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.front().rfind("The save file was damaged", 0), 0u) << notices.front();
    EXPECT_TRUE(DataManager::TakeNotices().empty());
    std::filesystem::remove_all(folder);
}

// Out-of-range values of the right type were taken as they were.
TEST_F(DataManagerTest, OutOfRangeValuesAreMendedAtLoadWarnedOnceAndSavedMended) {
    // Volumes and teams move to the nearest end of their range, so 11 becomes 10 and -3 becomes 1.
    // An unknown theme goes to its default instead, since no theme is nearer than another, and the
    // list drops bad and repeated ids but keeps the order of the rest.
    struct Case {
        const char* why;
        const char* key;
        const char* json;
        const char* field;
        // Kept as text, so numbers, fractions and lists can share one column. A volume must be
        // written with its fraction, as 1.0.
        std::string expected;  // the field as JSON after the load
    } cases[] = {
        {"a loud effect volume", "Setting", R"({"SEVolumne":1e30,"BGMVolume":0.5})", "SEVolumne", "1.0"},
        {"a negative music volume", "Setting", R"({"SEVolumne":1.0,"BGMVolume":-5})", "BGMVolume", "0.0"},
        {"a team below the first", "Common", R"({"selectedTeamId":-3})", "selectedTeamId", "1"},
        {"the humans' team", "Common", R"({"selectedTeamId":0})", "selectedTeamId", "1"},
        {"a team past the tenth", "Common", R"({"selectedTeamId":11})", "selectedTeamId", "10"},
        {"a theme that does not exist: the default", "Common", R"({"gameTheme":99999})", "gameTheme", "1"},
        {"owned ids at or below 0, and one twice", "Common", R"({"obtainedZombies":[2001,-5,0,2003,2001]})",
         "obtainedZombies", "[2001,2003]"},
        {"a negative boss id", "Common", R"({"selectedBossId":-4})", "selectedBossId", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Preferences fresh;
        const test::SaveRecordsSwap records(&fresh);
        fresh.SetString(c.key, Sealed(c.json));
        world.log.clear();
        DataManager::GetAllData();
        // One warning for each record, also in the row whose list has three entries to drop.
        EXPECT_EQ(world.CountLogged(LogLevel::Warning), 1);
        const std::string stored = DataManager::Decrypt(fresh.GetString(c.key), DataManager::SECRET_KEY());
        auto doc = JsonReader::ParseObject(stored);
        ASSERT_TRUE(doc);
        const std::string json = std::string(c.key) == "Common" ? DataRecordMapper::ToJson(DataManager::commonData())
                                                                : DataRecordMapper::ToJson(DataManager::settingData());
        // The stored text is compared with the record in memory. They are equal only if the load
        // itself saved the mended values, as the test makes no save of its own.
        EXPECT_EQ(stored, json) << "the mended record was saved";
        EXPECT_NE(json.find("\"" + std::string(c.field) + "\":" + c.expected), std::string::npos) << json;
        world.log.clear();
        // A second load reads the mended record and finds nothing out of range, so the warning
        // does not come back at each start.
        DataManager::GetAllData();
        EXPECT_EQ(world.CountLogged(LogLevel::Warning), 0) << "warned once";
    }
}

}  // namespace
}  // namespace horde
