/*
 * Checks that the vibration switch gets along with setting records that were written without it.
 * The tests put encrypted text straight into the store or read it from there, and go through
 * DataManager for the other half of the trip.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "game/data/DataManager.h"
#include "support/SaveRecordsSwap.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

class SettingVibrationTest : public testing::Test {
protected:
    test::TestWorld world;
    Preferences store;
    // Points at the store above, which must therefore be declared first and outlive it.
    test::SaveRecordsSwap records{&store};
};

TEST_F(SettingVibrationTest, ASettingsRecordFromBeforeTheSwitchLoadsWithVibrationOn) {
    EXPECT_TRUE(DataManager::settingData().Vibration) << "on by default";
    // The record has the two volumes and no Vibration field. A volume of 0.5 differs from the
    // default of 1.0, which shows that the record was really read.
    store.SetString("Setting", DataManager::Encrypt(R"({"SEVolumne":0.5,"BGMVolume":0.1})", DataManager::SECRET_KEY()));
    DataManager::GetAllData();
    EXPECT_TRUE(DataManager::settingData().Vibration);
    EXPECT_FLOAT_EQ(DataManager::settingData().SEVolumne, 0.5f) << "and the volumes it had";
    EXPECT_EQ(world.CountLogged(LogLevel::Warning) + world.CountLogged(LogLevel::Error), 0)
        << "a missing field is no damage";
}

TEST_F(SettingVibrationTest, VibrationTurnedOffIsKeptAfterTheVolumes) {
    DataManager::settingData().Vibration = false;
    DataManager::SaveData(DataManager::Key::Setting, true);
    EXPECT_EQ(DataManager::Decrypt(store.GetString("Setting"), DataManager::SECRET_KEY()),
              R"({"SEVolumne":1.0,"BGMVolume":0.25,"steering":0,"seenSteeringHint":false,"seenBiteHint":false,)"
              R"("seenSafeCircleHint":false,"Vibration":false})")
        << "a new field after the old ones, so older builds read the volumes as before";
    // Flipped back in memory only, so the false expected below can come from nowhere but the
    // store.
    DataManager::settingData().Vibration = true;
    DataManager::GetAllData();
    EXPECT_FALSE(DataManager::settingData().Vibration);
}

}  // namespace
}  // namespace horde
