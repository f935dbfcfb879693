/*
 * Exercises the rules that JSON game tables must pass before a match may use them. The first half
 * parses the shipped tables into vectors, breaks one thing per row of a case table, and checks
 * that the refusal names the record and field at fault. The second half copies the same files into
 * a temporary folder and runs the whole start-up load on it, which must either replace the tables
 * in use or leave them as they were. Both halves take the shipped data as their known good state,
 * so an edit to those files can also move the positions, ids and values that the rows count on.
 */
#include "game/data/MasterDataCheck.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "game/data/ConstantMasterData.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/data/FakePlayerMasterData.h"
#include "game/data/MasterTableLoader.h"
#include "support/TableSwap.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// they are, so a copy written from this text matches the shipped file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Shipped(const char* table) {
    return ReadFile(fs::path(HORDE_TEST_RESOURCES) / "JsonData" / (std::string(table) + ".json"));
}

// Returns the records by value, so a test may alter its copy freely. A failed read is noted with
// EXPECT because ASSERT does not compile in a function that returns a value; the caller then goes
// on with an empty table.
template <class T>
std::vector<T> ShippedTable(const char* table) {
    auto read = MasterTableLoader::ReadStrict<T>(Shipped(table));
    EXPECT_TRUE(read.ok()) << table;
    return read.ok() ? read.value() : std::vector<T>{};
}

// Gives a pointer into the vector itself, so writing through it changes the table, and it holds
// only until the vector grows or shrinks. The case rows use the result without a null test, so
// each id they name has to be in the shipped creature table.
CreatureData* Find(std::vector<CreatureData>& table, int id) {
    for (auto& c : table) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Gives a passed status a text of its own, so an unexpected pass makes Says fail and error() is
// read only on a failure.
std::string Problem(const Status& s) { return s ? std::string("(passed)") : s.error(); }

// The parts may stand in any order and the wording between them is free, so a message can be
// rephrased as long as it keeps the names, ids and values listed.
bool Says(const std::string& message, std::initializer_list<const char*> parts) {
    for (const char* part : parts) {
        if (message.find(part) == std::string::npos) return false;
    }
    return true;
}

/// The shipped tables come back after a test that loads others.
class MasterDataCheckTest : public testing::Test {
protected:
    test::TableSwap<CreatureMasterData> creatures;
    test::TableSwap<FakePlayerMasterData> players;
    test::TableSwap<DeadZoneTimelineMasterData> timeline;
    test::TableSwap<ConstantMasterData> constants;
    // Its log is what the start-up tests read to see what a load reported.
    test::TestWorld world;
};

// Baseline for the case tables below: since the untouched tables pass, a refusal there comes from
// the one thing the row broke.
TEST_F(MasterDataCheckTest, TheShippedTablesPass) {
    EXPECT_TRUE(MasterDataCheck::CheckConstants(ShippedTable<ConstantData>("Constant"), "Constant.json"));
    EXPECT_TRUE(MasterDataCheck::CheckCreatures(ShippedTable<CreatureData>("Creature"), "Creature.json"));
    EXPECT_TRUE(MasterDataCheck::CheckFakePlayers(ShippedTable<FakePlayerData>("FakePlayer"), "FakePlayer.json"));
    const Status timeline =
        MasterDataCheck::CheckTimeline(ShippedTable<DeadZoneTimelineData>("DeadZoneTimeline"), "DeadZoneTimeline.json");
    EXPECT_TRUE(timeline) << timeline.error();
}

// Each row breaks one thing in the shipped creature table and names what the message must say.
TEST_F(MasterDataCheckTest, CreaturesTheGameCannotPlayWithAreRefusedByFileRecordAndField) {
    // One row: why labels a failure, breakIt edits a fresh copy of the table, and says lists the
    // pieces the refusal must contain.
    struct Case {
        const char* why;
        std::function<void(std::vector<CreatureData>&)> breakIt;
        std::initializer_list<const char*> says;
    };
    const Case cases[] = {
        {"a speed that hangs the navigation queries",
         [](auto& t) { Find(t, 2001)->moveSpeed = 1e9f; },
         {"(id 2001)", "'moveSpeed'", "1e+09"}},
        {"a creature that cannot move", [](auto& t) { Find(t, 5)->moveSpeed = 0.f; }, {"(id 5)", "'moveSpeed'"}},
        {"a boss dead at birth ends every match at 0 s",
         [](auto& t) { Find(t, 2003)->hp = 0.f; },
         {"(id 2003)", "'hp' is 0"}},
        {"negative health", [](auto& t) { Find(t, 1001)->hp = -40.f; }, {"(id 1001)", "'hp'"}},
        {"health past any bar", [](auto& t) { Find(t, 3001)->hp = 1e30f; }, {"(id 3001)", "'hp'"}},
        {"a hit that heals", [](auto& t) { Find(t, 2002)->attackPower = -5.f; }, {"(id 2002)", "'attackPower'"}},
        {"an attack animation that never plays",
         [](auto& t) { Find(t, 2004)->attackSpeed = 0.f; },
         {"(id 2004)", "'attackSpeed'"}},
        {"two records with one id", [](auto& t) { Find(t, 2002)->id = 2001; }, {"(id 2001)", "repeats"}},
        {"the id that means no creature", [](auto& t) { Find(t, 2005)->id = 0; }, {"(id 0)", "'id'"}},
        {"nobody to lead",
         [](auto& t) {
             for (auto& c : t) c.isBoss = false;
         },
         {"isBoss", "at least one boss"}},
        {"the only bosses are switched off",
         [](auto& t) {
             // isBoss stays set here, so the check has to count only bosses that are available;
             // counting the flag alone would let this table through.
             for (auto& c : t) {
                 if (c.isBoss) c.isAvailable = false;
             }
         },
         {"at least one boss"}},
    };
    for (const Case& c : cases) {
        // Parsed anew for each row, so no breakage carries over into the next.
        std::vector<CreatureData> table = ShippedTable<CreatureData>("Creature");
        c.breakIt(table);
        const Status s = MasterDataCheck::CheckCreatures(table, "res/JsonData/Creature.json");
        // Ends the test on an unexpected pass, because the lines below read an error that only a
        // refusal has.
        ASSERT_FALSE(s) << c.why;
        // Holds for each row, the two without a boss included: the message quotes the path just as
        // it was passed in and contains the word "record".
        EXPECT_TRUE(Says(s.error(), {"'res/JsonData/Creature.json'", "record "})) << c.why << ": " << s.error();
        EXPECT_TRUE(Says(s.error(), c.says)) << c.why << ": " << s.error();
    }

    // Records that are switched off are dropped at load, so what they hold stops nothing.
    std::vector<CreatureData> parked = ShippedTable<CreatureData>("Creature");
    CreatureData unfinished;
    unfinished.id = 2001;
    unfinished.isBoss = true;
    // Id 2001 is in the shipped table too, and the other fields keep their defaults. Passing
    // therefore shows that a record switched off is exempt from the rule on repeated ids as well
    // as from the limits on values.
    unfinished.isAvailable = false;
    parked.push_back(unfinished);
    EXPECT_TRUE(MasterDataCheck::CheckCreatures(parked, "Creature.json"));
}

TEST_F(MasterDataCheckTest, ATimelineWhoseMatchCouldNeverEndIsRefused) {
    struct Case {
        const char* why;
        std::function<void(std::vector<DeadZoneTimelineData>&)> breakIt;
        std::initializer_list<const char*> says;
    };
    // Rows reach phases by position while messages give the id, which is one higher: t[2] is
    // record 2 and carries id 3. The last phase has id 6.
    const Case cases[] = {
        {"no phase at all", [](auto& t) { t.clear(); }, {"no phase"}},
        {"a gap in the ids stops the shrinking there", [](auto& t) { t[3].id = 9; }, {"record 3 (id 9)", "'id'"}},
        {"two phases with one id", [](auto& t) { t[2].id = 2; }, {"record 2 (id 2)", "repeats"}},
        {"a shrink that starts after the match would be over",
         [](auto& t) { t[2].timeStart = 2000000000; },
         {"(id 3)", "'timeStart'"}},
        {"a shrink before the match starts", [](auto& t) { t[0].timeStart = -10; }, {"(id 1)", "'timeStart'"}},
        {"a shrink that takes no time", [](auto& t) { t[1].shrinkDuration = 0.f; }, {"(id 2)", "'shrinkDuration'"}},
        {"a shrink that takes forever", [](auto& t) { t[1].shrinkDuration = 1e30f; }, {"(id 2)", "'shrinkDuration'"}},
        {"a phase that starts before the last shrink ends",
         [](auto& t) { t[2].timeStart = t[1].timeStart + 10; },
         {"(id 3)", "'timeStart'", "phase 2"}},
        {"a last phase that drains nobody", [](auto& t) { t.back().dmgPerSec = 0.f; }, {"'dmgPerSec'", "last phase"}},
        {"more than all the health each second", [](auto& t) { t[0].dmgPerSec = 150.f; }, {"(id 1)", "'dmgPerSec'"}},
        {"a circle larger than the map's", [](auto& t) { t[0].ratioTo = 120; }, {"(id 1)", "'ratioTo'"}},
        {"a circle that never shrinks",
         [](auto& t) {
             // A ratio of 100 is the whole circle and is accepted in the earlier phases, unlike
             // the 120 above. The refusal falls on phase 6 because the last phase is the one that
             // must have shrunk, and the next row shows that 40 is still too wide for it.
             for (auto& p : t) p.ratioTo = 100;
         },
         {"(id 6)", "'ratioTo'", "last phase"}},
        {"a last circle too wide to force a meeting", [](auto& t) { t.back().ratioTo = 40; }, {"(id 6)", "'ratioTo'"}},
        {"a drain so slow that nobody ever dies of it",
         [](auto& t) { t.back().dmgPerSec = 1e-30f; },
         {"(id 6)", "within 3600 s"}},
        {"a last shrink so late that its drain ends past the hour",
         [](auto& t) {
             // Each value is acceptable by itself; the sum is what fails. Starting at 3580 s
             // leaves 20 s before the limit of 3600 s, and at 1 per second the drain takes only 20
             // health in that time.
             t.back().timeStart = 3580;
             t.back().dmgPerSec = 1.f;
         },
         {"(id 6)", "within 3600 s"}},
        {"a chance past certain", [](auto& t) { t[4].airstrikeChance = 101.f; }, {"(id 5)", "'airstrikeChance'"}},
        {"bombs rolled without pause",
         [](auto& t) { t[4].airstrikeInterval = 0.f; },
         {"(id 5)", "'airstrikeInterval'"}},
    };
    for (const Case& c : cases) {
        std::vector<DeadZoneTimelineData> phases = ShippedTable<DeadZoneTimelineData>("DeadZoneTimeline");
        // The rows index as far as t[4], so a shorter table has to stop the test before breakIt
        // reads past its end.
        ASSERT_GE(phases.size(), 5u);
        c.breakIt(phases);
        const Status s = MasterDataCheck::CheckTimeline(phases, "DeadZoneTimeline.json");
        ASSERT_FALSE(s) << c.why;
        EXPECT_TRUE(Says(s.error(), c.says)) << c.why << ": " << s.error();
    }

    // The match fetches phases by id, so the file's order is free.
    std::vector<DeadZoneTimelineData> shuffled = ShippedTable<DeadZoneTimelineData>("DeadZoneTimeline");
    // Phase 6 is now record 0 and phase 1 comes last in the file. The rules about the last phase
    // and about overlapping shrinks must therefore follow the ids, not the positions.
    std::swap(shuffled.front(), shuffled.back());
    const Status s = MasterDataCheck::CheckTimeline(shuffled, "DeadZoneTimeline.json");
    EXPECT_TRUE(s) << s.error();
}

TEST_F(MasterDataCheckTest, StatBoundsAndBotNamesMustBeComplete) {
    struct Case {
        const char* why;
        std::function<void(std::vector<ConstantData>&)> breakIt;
        std::initializer_list<const char*> says;
    };
    // The rows count on the shipped bounds standing in id order from 1: erasing index 3 loses id
    // 4, and index 6 is MinMS, which 100 lifts above MaxMS.
    const Case cases[] = {
        {"a bar with no top", [](auto& t) { t.erase(t.begin() + 3); }, {"MaxHP (id 4)", "no record"}},
        {"an id that is no bound", [](auto& t) { t[0].id = 9; }, {"record 0 (id 9)"}},
        {"one bound twice", [](auto& t) { t[1].id = 1; }, {"record 1 (id 1)", "repeats"}},
        {"a minimum above its maximum", [](auto& t) { t[6].fValue = 100.f; }, {"MinMS", "MaxMS"}},
        {"a negative bound", [](auto& t) { t[2].fValue = -1.f; }, {"(id 3)", "'fValue'"}},
    };
    for (const Case& c : cases) {
        std::vector<ConstantData> bounds = ShippedTable<ConstantData>("Constant");
        c.breakIt(bounds);
        const Status s = MasterDataCheck::CheckConstants(bounds, "Constant.json");
        ASSERT_FALSE(s) << c.why;
        EXPECT_TRUE(Says(s.error(), c.says)) << c.why << ": " << s.error();
    }

    // Eleven is the smallest count that passes. The ids run from 1 to 11, all different, so the
    // two refusals below come from the one change made before each.
    std::vector<FakePlayerData> names(11);
    for (int i = 0; i < 11; ++i) names[static_cast<std::size_t>(i)] = {i + 1, "N" + std::to_string(i)};
    EXPECT_TRUE(MasterDataCheck::CheckFakePlayers(names, "FakePlayer.json")) << "eleven names draw ten";
    names[10].id = 3;
    EXPECT_TRUE(
        Says(Problem(MasterDataCheck::CheckFakePlayers(names, "FakePlayer.json")), {"record 10 (id 3)", "repeats"}));
    // Removes the record with the repeated id, leaving ids 1 to 10 without a repeat, so the count
    // is the only thing left to refuse.
    names.pop_back();
    EXPECT_TRUE(
        Says(Problem(MasterDataCheck::CheckFakePlayers(names, "FakePlayer.json")), {"10 bot names", "at least 11"}))
        << "the draw of ten would come back empty";
}

// A copy of the shipped resources to break for one test.
class StartUpTables : public MasterDataCheckTest {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "horde-tables-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and root may take
        // the path only after the call. Each test gets a folder of its own.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "JsonData");
        for (const char* table : {"Constant", "Creature", "FakePlayer", "DeadZoneTimeline"}) {
            Write(table, Shipped(table));
        }
    }
    void TearDown() override {
        // With an error code the removal reports a failure here instead of throwing, so leftovers
        // in the temporary folder do not fail a test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const char* table, const std::string& text) {
        // Opening the stream empties an existing file or creates one that was deleted. The
        // temporary stream is closed at the end of the statement, so the text is on disk before
        // LoadAll reads it.
        std::ofstream(root / "JsonData" / (std::string(table) + ".json")) << text;
    }
    fs::path File(const char* table) const { return root / "JsonData" / (std::string(table) + ".json"); }
    /// A small table in place, to see whether a failed start touched the tables of the run.
    void LoadMarkers() {
        // Id 7001 must not occur in the shipped creatures, since a successful start is recognised
        // by its absence.
        creatures.Load(R"([{"id": 7001, "name": "Marker", "hp": 1, "moveSpeed": 1, "isBoss": true}])", "marker");
    }
    // Asks for the size as well as the id, so records added beside the marker count as a change
    // too. It looks at the creature table alone.
    static bool MarkersKept() {
        return CreatureMasterData::GetCreatures().size() == 1 && CreatureMasterData::GetCreature(7001);
    }
    fs::path root;
};

TEST_F(StartUpTables, SoundTablesBecomeTheTablesOfTheRun) {
    // Loaded first so that the test can tell replacing a table from adding to it: after the start
    // the marker must be gone and a shipped boss present.
    LoadMarkers();
    const Status s = MasterDataCheck::LoadAll(root.string());
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(CreatureMasterData::GetCreature(7001), nullptr);
    EXPECT_NE(CreatureMasterData::GetCreature(CreatureEnum::BossGangster), nullptr);
    EXPECT_GT(FakePlayerMasterData::GetAllData().size(), 10u);
    EXPECT_EQ(world.CountLogged(LogLevel::Warning) + world.CountLogged(LogLevel::Error), 0);
}

TEST_F(StartUpTables, ABrokenTableStopsTheStartWithOneMessageAndLoadsNothing) {
    std::string creature = Shipped("Creature");
    // Takes the first match in the text, which has to lie in the record of id 2001 because the row
    // below expects that id. The 16 replaced below is the length of this search text.
    const std::size_t at = creature.find("\"moveSpeed\": 5.0");
    ASSERT_NE(at, std::string::npos);
    creature.replace(at, 16, "\"moveSpeed\": 1e9");
    std::string typo = Shipped("Creature");
    // Puts quotes around the number, so the file is still well-formed JSON and only the type of
    // the field is wrong.
    typo.replace(typo.find("\"hp\": 260"), 9, "\"hp\": \"260\"");

    // Here breakIt takes no table, because it changes files on disk through the fixture. The
    // expected parts are owned strings, since the paths among them are built at run time and must
    // outlive the row's initialiser.
    struct Case {
        const char* why;
        std::function<void()> breakIt;
        std::vector<std::string> says;
    } cases[] = {
        {"a speed of 1e9",
         [&] { Write("Creature", creature); },
         {File("Creature").string(), "(id 2001)", "'moveSpeed'"}},
        {"a number written as text",
         [&] { Write("Creature", typo); },
         {File("Creature").string(), "record 15", "'hp'"}},
        {"no bot table: said so, not a missing main character",
         [&] { fs::remove(File("FakePlayer")); },
         {(root / "JsonData" / "FakePlayer.json").string(), "is missing"}},
        {"a timeline cut short",
         [&] { Write("DeadZoneTimeline", "[{\"id\": 1, \"timeStart\": 60"); },
         {File("DeadZoneTimeline").string(), "cannot be read"}},
    };
    for (const Case& c : cases) {
        // Writes all four files again before each row, which undoes the last edit or deletion and
        // leaves exactly one broken table.
        for (const char* table : {"Constant", "Creature", "FakePlayer", "DeadZoneTimeline"}) {
            Write(table, Shipped(table));
        }
        c.breakIt();
        LoadMarkers();
        // Cleared after the markers are loaded, so the check for an empty log below covers LoadAll
        // alone.
        world.log.clear();
        const Status s = MasterDataCheck::LoadAll(root.string());
        ASSERT_FALSE(s) << c.why;
        for (const std::string& part : c.says) {
            EXPECT_NE(s.error().find(part), std::string::npos) << c.why << ": " << s.error();
        }
        // The whole reason has to fit on one line, even for a parse failure in a file that has
        // many.
        EXPECT_EQ(s.error().find('\n'), std::string::npos) << "one line: " << s.error();
        EXPECT_TRUE(MarkersKept()) << c.why << ": nothing half loaded";
        EXPECT_TRUE(world.log.empty()) << c.why << ": the caller says it, once";
    }
}

}  // namespace
}  // namespace horde
