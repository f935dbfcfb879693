#include "game/data/DataManager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "engine/prefs/Preferences.h"
#include "game/data/SaveDataCodec.h"

#include <unistd.h>
#include "support/TestWorld.h"

namespace horde {
namespace {

/// Each test gets its own store, so nothing leaks between tests through the static records.
class DataManagerTest : public testing::Test {
protected:
    void SetUp() override {
        DataManager::UseStore(&store);
        DataManager::GetAllData();
    }
    void TearDown() override {
        DataManager::UseStore(nullptr);
        DataManager::GetAllData();
    }
    test::TestWorld world;
    Preferences store;
};

// Written by another implementation of the format (OpenSSL's command line, UTF-16LE by Python),
// with the default key and IV.
constexpr const char* ForeignCommon =
    "zlJUWAwlmQ2ELIrKe353SH/Ujocnp26QZNtezaV2VelNM1I0YjK418eZqcdYamhx8PME5ZTqfEdW7Isv/ilgSJL6F8CeL0WVQzDlmzPVn1+z2lJpRM/"
    "gFYwMUt+XbAUV+/bN77L8BUUNYE6SxFaprzExUgQH13qx1vuEOXpy0TZFpNppXjC+KrjmZhwB5xerB1rUHWjsSL/DLbQlSdA1cjtDUWVURZuwJFGK7mAkG61q/"
    "GuFq0fjOLHQ8zKRYES0ylUcLrVwHQLuxgcY60yqwrnIVGL8GT4SG21sjAIl6krZeZ8K9bNv1BKifOEyfbbRyTjstP9/xdBqZbC4SBHa9eIS6Uf2+"
    "kcuOsJnIrktaxSpyu0p1ClFfSm21MlaMXKZEGGalfH97iqV6KBdN3lEyO+vSuneSz5/Hi5Wdxqpc4v8/4W6W81CqoMxqm0bdsugRG5ZhSycgioPYTot6jeln+"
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
    EXPECT_TRUE(store.Keys().empty()) << "nothing is written before the first save";
}

TEST_F(DataManagerTest, ReadsAValueWrittenByAnotherImplementation) {
    store.SetString("Common", ForeignCommon);
    DataManager::GetAllData();
    const auto& c = DataManager::commonData();
    EXPECT_EQ(c.selectedBossId, 2003);
    EXPECT_EQ(c.coin, 250);
    EXPECT_EQ(c.obtainedZombies, (std::vector<int>{2003, 2001}));
    EXPECT_EQ(c.selectedTeamId, 4);
    EXPECT_EQ(c.username, "Zo\u00eb \U0001F9DF");
    EXPECT_EQ(c.totalKillCount, 12);
    // And what we write is the same bytes for the same record.
    DataManager::SaveData(DataManager::Key::Common, false);
    EXPECT_EQ(store.GetString("Common"), ForeignCommon);
}

TEST_F(DataManagerTest, RecordOperationsRefuseBadAmountsWithoutSaving) {
    auto& c = DataManager::commonData();
    EXPECT_FALSE(c.AddCoin(0, true));
    EXPECT_FALSE(c.AddCoin(-5, true));
    EXPECT_FALSE(c.SpendCoin(0, true));
    EXPECT_FALSE(c.SpendCoin(101, true));
    EXPECT_EQ(c.coin, 100);
    EXPECT_FALSE(c.ObtainZombie(0, true));
    c.AddTotalMinion(0, true);
    EXPECT_FALSE(store.HasKey("Common")) << "refusals save nothing";

    EXPECT_TRUE(c.SpendCoin(100, true));
    EXPECT_EQ(c.coin, 0);
    EXPECT_TRUE(c.ObtainZombie(2001, true));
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
    for (int i = 0; i < 40; ++i) {
        c.SetCharacter(2001, true);  // the same boss still draws a team and tells
        EXPECT_GE(c.selectedTeamId, 1);
        EXPECT_LE(c.selectedTeamId, 8);
    }
    EXPECT_EQ(told, 40);
    EXPECT_TRUE(savedWhenTold);
    DataManager::ResetAllData();
    DataManager::commonData().SetCharacter(2002, false);
    EXPECT_EQ(told, 41) << "subscribers stay with the record across a reload";
}

TEST_F(DataManagerTest, StoredValuesAreWholeBlocksAndRoundTripAnyName) {
    for (const char* name : {"A", "Zo\u00eb", "\u5f71\u306e\u738b", "\U0001F9DF\U0001F9DF", "quote\" and \\ slash"}) {
        DataManager::commonData().username = name;
        DataManager::SaveData(DataManager::Key::Common, true);
        auto bytes = Base64::Decode(store.GetString("Common"));
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes.value().size() % 16, 0u);
        DataManager::GetAllData();
        EXPECT_EQ(DataManager::commonData().username, name);
        EXPECT_EQ(DataManager::Decrypt(DataManager::Encrypt(name, DataManager::SECRET_KEY()), DataManager::SECRET_KEY()), name);
    }
    EXPECT_EQ(DataManager::Encrypt("", DataManager::SECRET_KEY()), "");
    EXPECT_TRUE(world.Logged(LogLevel::Error, "input string for data encryption is null or empty!"));
    EXPECT_EQ(DataManager::Decrypt("", DataManager::SECRET_KEY()), "");
    EXPECT_TRUE(world.Logged(LogLevel::Error, "input string for data decryption is null or empty!"));
}

TEST_F(DataManagerTest, AKeyTheRecordLacksKeepsItsDefault) {
    store.SetString("Common", DataManager::Encrypt(R"({"coin":5,"username":"Old"})", DataManager::SECRET_KEY()));
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 5);
    EXPECT_EQ(DataManager::commonData().username, "Old");
    EXPECT_EQ(DataManager::commonData().gameTheme, 1);
    EXPECT_EQ(*DataManager::GetData<DataManager::Common>("Common")->username.c_str(), 'O');
    EXPECT_FALSE(DataManager::GetData<DataManager::Common>("Nope"));
}

TEST_F(DataManagerTest, ResetDeletesEveryKeyAndLoadsTheDefaults) {
    store.SetString("SomethingElse", "x");
    DataManager::commonData().coin = 999;
    DataManager::SaveAllData();
    DataManager::ResetAllData();
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(DataManager::commonData().coin, 100);
}

TEST_F(DataManagerTest, ADamagedValueIsKeptAsideAndTheLastGoodCopyLoads) {
    auto& c = DataManager::commonData();
    c.coin = 300;
    DataManager::SaveData(DataManager::Key::Common, true);
    c.coin = 400;
    DataManager::SaveData(DataManager::Key::Common, true);  // keeps the 300 record as the good copy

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
        world.log.clear();
        store.SetString("Common", k.value);
        DataManager::GetAllData();
        EXPECT_EQ(DataManager::commonData().coin, 300) << "loaded from the last good copy";
        EXPECT_TRUE(world.Logged(LogLevel::Error, std::string("Save data 'Common' cannot be read: ") + k.stage + "."));
        for (const auto& r : world.log) EXPECT_EQ(r.message.find("qumfa"), std::string::npos) << "never the key";
    }
    int kept = 0;
    for (const auto& key : store.Keys()) kept += key.rfind("Common.corrupt.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(kept, DataManager::CorruptCopiesKept) << "the newest few damaged values are kept";

    store.DeleteKey("Common.bak");
    store.SetString("Common", "!!!");
    DataManager::GetAllData();
    EXPECT_EQ(DataManager::commonData().coin, 100) << "no good copy: the defaults";
}

TEST(DataManagerFile, ProgressSurvivesARestart) {
    test::TestWorld world;
    const auto folder = std::filesystem::temp_directory_path() / ("horde-dm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        DataManager::UseStore(&store);
        DataManager::GetAllData();
        DataManager::commonData().coin = 1234;
        DataManager::commonData().ObtainZombie(2004, true);
        DataManager::UseStore(nullptr);
    }
    {
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        DataManager::UseStore(&store);
        DataManager::GetAllData();
        EXPECT_EQ(DataManager::commonData().coin, 1234);
        EXPECT_TRUE(DataManager::commonData().IsObtained(2004));
        DataManager::UseStore(nullptr);
    }
    DataManager::GetAllData();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace horde
