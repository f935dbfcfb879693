/*
 * Checks that the guards used by other tests put shared data back: master tables, a tunable
 * constant and the save records with their store. Each test notes the state it finds, lets a body
 * change it under a guard, and compares once the body has ended. Tables and records are compared
 * as JSON text, which covers their mapped fields in one step.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "game/data/Constant.h"
#include "game/data/ConstantMasterData.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/data/DataRecordMapper.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/data/FakePlayerMasterData.h"
#include "support/SaveRecordsSwap.h"
#include "support/TableSwap.h"
#include "support/TestWorld.h"
#include "support/TunableSwap.h"

namespace horde {
namespace {

/// Runs `body` the way a test ends badly: by an exception half-way.
template <typename Body>
void EndsInAnException(Body body) {
    try {
        body();
        throw std::runtime_error("the test went wrong");
    } catch (const std::runtime_error&) {
    }
}

// Joins the JSON of the records in order, so a changed value, a missing record or a different
// order gives a different string. No records give an empty string.
template <typename Record>
std::string Written(const std::vector<Record>& records) {
    std::string out;
    for (const Record& r : records) out += DataRecordMapper::ToJson(r);
    return out;
}

TEST(SwapGuards, EveryMasterTableComesBackShippedWhateverTheTestDid) {
    test::TestWorld world;
    // The table is read through a function because it has to be written out twice, before and
    // after the swap.
    struct Case {
        const char* table;
        std::function<std::string()> written;
        std::function<void()> swapAndFail;
    };
    const Case cases[] = {
        {"creatures", [] { return Written(CreatureMasterData::GetCreatures()); },
         [] {
             EndsInAnException([] {
                 test::TableSwap<CreatureMasterData> swap(R"([{"id": 1, "hp": 1}])", "test");
                 // A second load on the same guard: what comes back must be the shipped table, not
                 // the one from the first load.
                 swap.Load(R"([{"id": 2, "hp": 2}])", "again");
             });
         }},
        {"constants", [] { return Written(ConstantMasterData::GetConstants()); },
         [] {
             EndsInAnException([] { test::TableSwap<ConstantMasterData> swap(R"([{"id": 1, "fValue": 1}])", "test"); });
         }},
        {"bot names", [] { return Written(FakePlayerMasterData::GetAllData()); },
         [] {
             EndsInAnException(
                 [] { test::TableSwap<FakePlayerMasterData> swap(R"([{"id": 1, "name": "N"}])", "test"); });
         }},
        {"timeline", [] { return Written(DeadZoneTimelineMasterData::GetAllData()); },
         [] {
             EndsInAnException(
                 [] { test::TableSwap<DeadZoneTimelineMasterData> swap(R"([{"id": 1, "ratioTo": 5}])", "test"); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string shipped = c.written();
        // Without this, a table that was empty both before and after would pass the comparison.
        ASSERT_FALSE(shipped.empty());
        c.swapAndFail();
        EXPECT_EQ(c.written(), shipped);
    }
}

TEST(SwapGuards, ATunableComesBackAsItWasFound) {
    // The tunable has to start as false, or setting it to true would change nothing and the last
    // check would prove nothing.
    ASSERT_FALSE(Constant::MainCharInvincible);
    EndsInAnException([] {
        // The guard needs a name: an unnamed temporary would be gone at the end of this line,
        // before the check below.
        test::TunableSwap on(Constant::MainCharInvincible, true);
        ASSERT_TRUE(Constant::MainCharInvincible);
    });
    EXPECT_FALSE(Constant::MainCharInvincible);
}

TEST(SwapGuards, TheSaveRecordsTheirStoreAndItsKeysComeBack) {
    test::TestWorld world;
    DataManager::Common& common = DataManager::commonData();
    const std::string before = DataRecordMapper::ToJson(common) + DataRecordMapper::ToJson(DataManager::settingData());
    Preferences* const store = &DataManager::store();
    const std::vector<std::string> keys = store->Keys();
    int listened = 0;
    const Connection connection = common.onSelectedBossChanged().Connect([&listened] { ++listened; });

    // Without a store of its own the guard leaves the current one in use, so the saved values and
    // the stray key go into that store and have to be undone there.
    EndsInAnException([] {
        test::SaveRecordsSwap kept;
        DataManager::commonData().username = "Somebody else";
        DataManager::commonData().coin = 7;
        DataManager::settingData().BGMVolume = 0.f;
        DataManager::SaveAllData();
        DataManager::store().SetString("Stray", "left behind");
    });
    EndsInAnException([] {
        // Declared before the guard, so it is destroyed after it and still exists while the guard
        // switches back to the earlier store.
        Preferences other;
        test::SaveRecordsSwap kept(&other);
        ASSERT_EQ(&DataManager::store(), &other);
        DataManager::commonData().coin = 9;
    });

    EXPECT_EQ(&DataManager::store(), store) << "no store of a finished test stays in use";
    EXPECT_EQ(store->Keys(), keys);
    EXPECT_EQ(
        DataRecordMapper::ToJson(DataManager::commonData()) + DataRecordMapper::ToJson(DataManager::settingData()),
        before);
    // The count runs from the moment of connecting, so exactly 1 also means that neither the
    // bodies nor the restoring fired the event.
    DataManager::commonData().SetCharacter(DataManager::commonData().selectedBossId, false);
    EXPECT_EQ(listened, 1) << "whoever listened to the record still does";
}

}  // namespace
}  // namespace horde
