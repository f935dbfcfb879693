/*
 * Feeds the static game tables small JSON texts, reads them back through their static getters, and
 * ends with a pass over the tables that ship with the game. The fixture puts a swap around each
 * table it touches, and its world catches the log, so a test can count the warnings and errors
 * that a load causes. Two more tests for the creature table stand outside the fixture, because
 * there the order in which units, world and table come and go is the thing under test.
 */
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "game/data/ConstantMasterData.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/data/FakePlayerMasterData.h"
#include "support/TableSwap.h"
#include "support/TestUnits.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// Loads small tables for a test; the shipped ones come back afterwards.
class MasterDataTest : public testing::Test {
protected:
    // Builds an array of records with ids from 1 to count, so Names(2) holds id 1 named N1 and id
    // 2 named N2. The comma goes in front of every record but the first, which keeps the text
    // valid JSON; a count of 0 gives an empty array.
    static std::string Names(int count) {
        std::string json = "[";
        for (int i = 1; i <= count; ++i) {
            // The std::string in the middle turns the sum into string concatenation; a pointer and
            // a bare literal cannot be added.
            json += (i > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"name\":\"N" +
                    std::to_string(i) + "\"}";
        }
        return json + "]";
    }
    // Members go in reverse order, so the world and any units in it are gone before the creature
    // table is put back. A table changed under a unit that holds a record stops the program.
    test::TableSwap<CreatureMasterData> creatures;
    test::TableSwap<FakePlayerMasterData> players;
    test::TableSwap<DeadZoneTimelineMasterData> timeline;
    test::TableSwap<ConstantMasterData> constants;
    test::TestWorld world;
};

TEST_F(MasterDataTest, UnavailableCreaturesAreInvisibleEverywhere) {
    // Record 2002 is switched off and id 2003 appears twice. That leaves four creatures, three
    // bosses (2001 and both rows of 2003) and one giant (3001).
    creatures.Load(R"([
        {"id": 2001, "name": "A", "isBoss": true, "prefabName": "BossA"},
        {"id": 2002, "name": "Gone", "isBoss": true, "isGiant": true, "isAvailable": false},
        {"id": 2003, "name": "C", "isBoss": true},
        {"id": 2003, "name": "Second C", "isBoss": true},
        {"id": 3001, "name": "Giant", "isGiant": true}
    ])",
                   "test");
    EXPECT_EQ(CreatureMasterData::GetCreature(2002), nullptr);
    EXPECT_EQ(CreatureMasterData::GetCreatures().size(), 4u);
    EXPECT_EQ(CreatureMasterData::GetZombieBosses().size(), 3u);
    ASSERT_EQ(CreatureMasterData::GetGiants().size(), 1u);
    // With one giant left the random draw has a single possible result, so no seed is needed.
    EXPECT_EQ(CreatureMasterData::GetRandomGiant()->id, 3001);
    EXPECT_EQ(CreatureMasterData::GetCreature(2003)->name, "C") << "the first of two with one id";
    EXPECT_EQ(CreatureMasterData::GetCreature(2001)->prefabPath(), "Characters/Prefabs/BossA");

    // Asks out of table order, for 2003 twice, for the switched-off 2002 and for the unknown 42.
    // Asking twice adds nothing: the three results are 2001 and the two rows of 2003 in the file.
    const auto picked = CreatureMasterData::GetZombies({2003, 2001, 2002, 2003, 42});
    ASSERT_EQ(picked.size(), 3u) << "table order, duplicates in the file kept, unknown ids skipped";
    EXPECT_EQ(picked[0]->id, 2001);
    EXPECT_EQ(picked[1]->id, 2003);
}

TEST_F(MasterDataTest, RandomPlayersNeedMoreNamesThanAskedAndNeverRepeat) {
    players.Load(Names(10), "test");
    EXPECT_TRUE(FakePlayerMasterData::GetRandomPlayers(10).empty()) << "ten names are not enough for ten";
    // Eleven is the smallest table that can serve ten, one more than asked.
    players.Load(Names(11), "test");
    // One draw without a repeat could be luck, so twenty seeds are tried. The set drops equal
    // pointers and keeps its size of ten only if all ten records differ.
    for (int seed = 1; seed <= 20; ++seed) {
        world.engine.random().Seed(static_cast<std::uint32_t>(seed));
        const auto drawn = FakePlayerMasterData::GetRandomPlayers(10);
        ASSERT_EQ(drawn.size(), 10u);
        EXPECT_EQ(std::set<const FakePlayerData*>(drawn.begin(), drawn.end()).size(), 10u);
    }
    EXPECT_TRUE(FakePlayerMasterData::GetRandomPlayers(0).empty());
    EXPECT_TRUE(FakePlayerMasterData::GetRandomPlayers(-1).empty());
}

TEST_F(MasterDataTest, BrokenTablesAreLoggedWithTheirPathAndLeftEmpty) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"{\"id\": 1}", "an object, not an array"},
        {"[{\"id\": 1}, 3]", "an element that is not a record"},
        {"[{\"id\": 1", "cut short"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that exactly one error per load can be expected.
        world.log.clear();
        timeline.Load(c.text, "JsonData/DeadZoneTimeline");
        EXPECT_TRUE(DeadZoneTimelineMasterData::GetAllData().empty()) << c.why;
        // This one has to stop the test, because the next line reads the last log entry and an
        // empty log has none.
        ASSERT_EQ(world.CountLogged(LogLevel::Error), 1) << c.why;
        EXPECT_NE(world.log.back().message.find("JsonData/DeadZoneTimeline"), std::string::npos) << c.why;
    }
    world.log.clear();
    // The number is written as text here. The record still loads, its good field is read, and the
    // bad one costs a warning and not an error.
    timeline.Load(R"([{"id": 1, "ratioTo": "half", "timeStart": 10}])", "timeline");
    ASSERT_EQ(DeadZoneTimelineMasterData::GetAllData().size(), 1u);
    EXPECT_EQ(DeadZoneTimelineMasterData::Get(1)->ratioTo, 100) << "a field of the wrong type keeps its default";
    EXPECT_EQ(DeadZoneTimelineMasterData::Get(1)->timeStart, 10);
    EXPECT_EQ(world.CountLogged(LogLevel::Warning), 1);
}

TEST_F(MasterDataTest, TheShippedTablesHoldWhatTheGameNeeds) {
    // This test loads nothing itself, so the tables still hold the shipped records.
    EXPECT_GT(FakePlayerMasterData::GetAllData().size(), 40u);
    EXPECT_GE(CreatureMasterData::GetZombieBosses().size(), 6u);
    EXPECT_GE(CreatureMasterData::GetGiants().size(), 2u);
    ASSERT_NE(CreatureMasterData::GetCreature(CreatureEnum::MinionZombie), nullptr);
    for (int id = 1; id <= 14; ++id) EXPECT_NE(CreatureMasterData::GetCreature(id), nullptr) << id;
    for (CreatureEnum boss : {CreatureEnum::BossGangster, CreatureEnum::BossHobo, CreatureEnum::BossSummerGirl,
                              CreatureEnum::BossHipsterGirl}) {
        EXPECT_NE(CreatureMasterData::GetCreature(boss), nullptr);
    }

    // Bosses sit inside the stat bounds the stat bars scale between.
    auto bound = [](ConstantEnum e) { return ConstantMasterData::GetConstant(e)->fValue; };
    for (const CreatureData* b : CreatureMasterData::GetZombieBosses()) {
        EXPECT_GE(b->attackPower, bound(ConstantEnum::MinAP));
        EXPECT_LE(b->attackPower, bound(ConstantEnum::MaxAP));
        EXPECT_GE(b->hp, bound(ConstantEnum::MinHP));
        EXPECT_LE(b->hp, bound(ConstantEnum::MaxHP));
        EXPECT_GE(b->attackSpeed, bound(ConstantEnum::MinAS));
        EXPECT_LE(b->attackSpeed, bound(ConstantEnum::MaxAS));
        EXPECT_GE(b->moveSpeed, bound(ConstantEnum::MinMS));
        EXPECT_LE(b->moveSpeed, bound(ConstantEnum::MaxMS));
    }
    const auto& phases = DeadZoneTimelineMasterData::GetAllData();
    ASSERT_GE(phases.size(), 5u);
    for (std::size_t i = 0; i < phases.size(); ++i) {
        EXPECT_EQ(phases[i].id, static_cast<int>(i) + 1) << "ids run from 1 without gaps";
    }
    // Checked last, so that it also covers whatever the lookups above might have logged.
    EXPECT_EQ(world.CountLogged(LogLevel::Warning) + world.CountLogged(LogLevel::Error), 0);
}

// Units read their record by pointer every frame: a reload under them would leave them reading
// freed memory, so it stops the program instead, saying why.
TEST(CreatureMasterDataDeathTest, ReloadingWhileUnitsHoldRecordsIsRefused) {
    struct Case {
        const char* why;
        // Kept as a closure so that the reload runs inside EXPECT_DEATH and not while the cases
        // are being built.
        std::function<void()> reload;
    };
    const Case cases[] = {
        {"the shipped table again", [] { CreatureMasterData::GetDataFromJson(); }},
        {"a table of the caller's", [] { CreatureMasterData::LoadFromText(R"([{"id": 1001, "hp": 5}])", "test"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Declared before the world, so the units are gone by the time the swap puts the table
        // back; the other way round that step would meet units that still hold records.
        test::TableSwap<CreatureMasterData> creatures;
        test::TestWorld world;
        auto& minion = world.engine.CreateObject("Minion").AddComponent<test::TestMinion>();
        minion.Setup(static_cast<int>(CreatureEnum::MinionZombie));
        ASSERT_NE(minion.data(), nullptr);
        // EXPECT_DEATH runs the reload in a child process and matches the text against its error
        // output. The units and the table of this process stay as they were, and the next case can
        // go on.
        EXPECT_DEATH(c.reload(), "creature table reloaded while units still hold its records");
    }
}

// Walks through three ways in which a hold ends: the unit is destroyed, its data is set to null,
// or its whole world goes. A load follows, and if a hold were still counted it would stop the
// program as in the death test above.
TEST(CreatureMasterData, ReloadsOnceTheUnitsAreGoneOrLetGoOfTheirRecords) {
    test::TableSwap<CreatureMasterData> creatures;
    {
        test::TestWorld world;
        auto& kept = world.engine.CreateObject("Kept").AddComponent<test::TestMinion>();
        kept.Setup(static_cast<int>(CreatureEnum::MinionZombie));
        auto& dropped = world.engine.CreateObject("Dropped").AddComponent<test::TestMinion>();
        dropped.Setup(static_cast<int>(CreatureEnum::MinionZombie));
        dropped.SetData(kept.data());  // a second hold on the same record
        world.engine.Destroy(&dropped.sceneObject());
        // The destroyed unit goes with this step, and its hold with it; the load below relies on
        // that.
        world.Step();
        kept.SetData(nullptr);
        creatures.Load(R"([{"id": 1001, "hp": 5}])", "test");  // nobody holds a record: allowed
        EXPECT_FLOAT_EQ(CreatureMasterData::GetCreature(CreatureEnum::MinionZombie)->hp, 5.f);
        // Takes a hold again, now on the new record, so that the end of the world has one to give
        // up.
        kept.Setup(static_cast<int>(CreatureEnum::MinionZombie));
        EXPECT_FLOAT_EQ(kept.hpMax(), 5.f);
    }
    creatures.Load(R"([{"id": 1001, "hp": 6}])", "test");  // the world and its units are gone
    EXPECT_FLOAT_EQ(CreatureMasterData::GetCreature(CreatureEnum::MinionZombie)->hp, 6.f);
}

}  // namespace
}  // namespace horde
