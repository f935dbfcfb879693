/*
 * Checks the rules of the boss summon: a first draw, then up to two rerolls, each picking from the
 * boss table and reporting to a presenter. The tests replace the screen with a Recorder and the
 * creature table with four bosses, then set which bosses are owned before drawing. Expected picks
 * are not hard-coded: a copy of the random source is read ahead in the same order as the draw
 * reads the original, so the tests also fix how many numbers a draw consumes and in which order. A
 * final result completes the draw; a duplicate that is not final only leads to a reroll offer when
 * a video is ready.
 */
#include "game/lobby/SummonDraw.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "support/TableSwap.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// Four bosses and a human that must never be drawn.
constexpr const char* FourBosses = R"([
    {"id": 1, "name": "Human", "hp": 10, "prefabName": "HumanGangster"},
    {"id": 2001, "name": "A", "hp": 100, "isBoss": true, "prefabName": "A"},
    {"id": 2002, "name": "B", "hp": 100, "isBoss": true, "prefabName": "B"},
    {"id": 2003, "name": "C", "hp": 100, "isBoss": true, "prefabName": "C"},
    {"id": 2004, "name": "D", "hp": 100, "isBoss": true, "prefabName": "D"}])";
// Must keep the order of the table above, because the tests index this list with the number the
// draw will use on the table.
const std::vector<int> Bosses{2001, 2002, 2003, 2004};

/// Writes down what the draw asks the screen to do, in order.
class Recorder : public SummonDraw::Presenter {
public:
    bool IsRewardAvailable() const override { return videoReady; }
    void ShowDrawnBoss(int bossId, bool isNew) override {
        shown.push_back(bossId);
        lastIsNew = isNew;
    }
    void SetRerollOffer(SummonDraw::Reroll reroll, bool offered) override {
        (reroll == SummonDraw::Reroll::Once ? once : twice) = offered;
    }
    void OnDrawCompleted() override { ++completed; }

    bool videoReady = true;
    std::vector<int> shown;
    bool lastIsNew = false;
    bool once = false;
    bool twice = false;
    int completed = 0;
};

// Members are built in order before the constructor body runs: the test table is in place before
// the world, and the recorder before the draw that refers to it. The data reset then comes last,
// so each test starts with an empty collection. Because the draw keeps referring to the same
// recorder, tests clear it by assigning a new value to it.
class SummonDrawTest : public ::testing::Test {
protected:
    SummonDrawTest() { DataManager::ResetAllData(); }

    static DataManager::Common& common() { return DataManager::commonData(); }
    // Changes memory only and saves nothing. The first id becomes the selected boss, or 0 when the
    // list is empty, which stands for no selection.
    static void Own(const std::vector<int>& ids) {
        common().obtainedZombies = ids;
        common().selectedBossId = ids.empty() ? 0 : ids.front();
    }
    static std::vector<int> AllBut(int id) {
        std::vector<int> rest;
        std::copy_if(Bosses.begin(), Bosses.end(), std::back_inserter(rest), [id](int b) { return b != id; });
        return rest;
    }
    /// The collection as saved, not as held in memory.
    static std::vector<int> SavedCollection() {
        auto saved = DataManager::GetData<DataManager::Common>(DataManager::KeyName(DataManager::Key::Common));
        return saved ? saved->obtainedZombies : std::vector<int>{};
    }
    /// A seed whose first integer in [0, 100) is `r`.
    static std::uint32_t SeedForRoll(int r) {
        // Tries seeds from 1 upwards until one gives the wanted roll. If none does, the failure is
        // recorded and seed 1 returned, so the calling test still runs on to its own checks.
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            RandomSource probe(seed);
            if (probe.Range(0, 100) == r) return seed;
        }
        ADD_FAILURE() << "no seed rolls " << r;
        return 1;
    }

    test::TableSwap<CreatureMasterData> table{FourBosses, "summon test table"};
    test::TestWorld world;
    Recorder screen;
    SummonDraw draw{screen};
};

TEST_F(SummonDrawTest, NewPlayersFirstBossIsNewCollectedSavedAndSelected) {
    DataManager::ResetAllData();  // nothing owned, nothing selected
    RandomSource random(7);
    // A copy has the same state as the original, so reading from it foretells the pick without
    // using up a number the draw needs. Range excludes its upper bound: 0 to 3 here, one index per
    // boss.
    RandomSource peek = random;
    const int expected = Bosses[static_cast<std::size_t>(peek.Range(0, 4))];

    draw.First(random);

    EXPECT_EQ(draw.count(), 1);
    EXPECT_EQ(draw.result(), expected) << "one uniform pick among the bosses, in table order";
    EXPECT_EQ(screen.shown, std::vector<int>{expected});
    EXPECT_TRUE(screen.lastIsNew);
    EXPECT_FALSE(screen.once) << "a new boss is final: nothing to reroll";
    EXPECT_EQ(screen.completed, 1);
    EXPECT_EQ(common().selectedBossId, expected) << "the first boss ever is selected";
    EXPECT_EQ(SavedCollection(), std::vector<int>{expected}) << "collected with saving";
}

TEST_F(SummonDrawTest, FirstDrawIsFinalUnlessItRepeatsAnOwnedBossWhileNewOnesRemain) {
    struct Case {
        const char* why;
        bool ownPicked;  // own the boss the seed will pick
        bool ownOthers;  // own every other boss
        bool videoReady;
        bool isNew, final, offered;
    } cases[] = {
        {"a boss not owned yet", false, true, true, true, true, false},
        {"every boss owned: the duplicate is all there is", true, true, true, false, true, false},
        {"duplicate while new ones remain, video ready", true, false, true, false, false, true},
        {"duplicate while new ones remain, no video: only back", true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Every case uses the same seed and so gets the same pick; only ownership and the video
        // differ.
        RandomSource random(11);
        RandomSource peek = random;
        const int picked = Bosses[static_cast<std::size_t>(peek.Range(0, 4))];
        // Owning just the picked boss leaves three new ones, so the duplicate is not final. Owning
        // the others as well leaves none, and the same duplicate becomes final.
        std::vector<int> owned = c.ownOthers ? AllBut(picked) : std::vector<int>{};
        if (c.ownPicked) owned.push_back(picked);
        Own(owned);
        const int selectedBefore = common().selectedBossId;
        screen = Recorder{};
        screen.videoReady = c.videoReady;
        screen.twice = true;  // must be withdrawn by any first draw

        // One draw object serves all the cases, so the previous result is cleared before each
        // first draw.
        draw.Clear();
        draw.First(random);

        EXPECT_EQ(draw.result(), picked);
        EXPECT_EQ(screen.lastIsNew, c.isNew);
        EXPECT_EQ(screen.completed, c.final ? 1 : 0);
        EXPECT_EQ(screen.once, c.offered);
        EXPECT_FALSE(screen.twice);
        // A new boss is collected by the draw itself; in the other cases it was owned beforehand.
        EXPECT_EQ(common().IsObtained(picked), c.final || c.ownPicked);
        EXPECT_EQ(common().obtainedZombies.size(), owned.size() + (c.isNew ? 1u : 0u))
            << "an owned boss is not added twice";
        EXPECT_EQ(common().selectedBossId, selectedBefore) << "a chosen boss stays chosen";
    }
}

TEST_F(SummonDrawTest, SecondDrawFollowsTheRollAgainstFifty) {
    // Two of the four bosses owned, two new.
    struct Case {
        const char* why;
        int roll;
        bool landOnOwned;  // for rolls below 50: whether the pick among all lands on an owned boss
        bool videoReady;
        bool isNew, final, twiceOffered;
    } cases[] = {
        {"50 is the first roll that draws from the new pool", 50, false, true, true, true, false},
        {"99, the top of the range", 99, false, true, true, true, false},
        {"49 picks among all and lands on a new boss", 49, false, true, true, true, false},
        {"0 lands on an owned boss: the last video is offered", 0, true, true, false, false, true},
        {"49 lands on an owned boss without a video: only back", 49, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<int> owned{2001, 2002};
        Own(owned);
        // The second draw reads two numbers: a roll from 0 to 99, then the pick. The seed is
        // chosen for the roll, and the pick is whatever follows from it.
        RandomSource random(SeedForRoll(c.roll));
        RandomSource peek = random;
        // Besides checking the roll, this moves the copy past it, so its next number is the pick.
        ASSERT_EQ(peek.Range(0, 100), c.roll);
        int expected = 0;
        if (c.roll >= 50) {
            // Own the boss a pick among all would land on, so that the two branches differ.
            RandomSource allPeek = peek;
            const int wouldBe = Bosses[static_cast<std::size_t>(allPeek.Range(0, 4))];
            // Two bosses are owned in either case: a would-be pick of 2003 gives {2003, 2001}, and
            // 2001 gives {2001, 2002}. A draw that wrongly picked among all would thus land on an
            // owned boss and fail.
            Own({wouldBe, wouldBe == 2001 ? 2002 : 2001});
            const std::vector<int> pool = AllBut(wouldBe);
            std::vector<int> fresh;
            std::copy_if(pool.begin(), pool.end(), std::back_inserter(fresh),
                         [](int id) { return !common().IsObtained(id); });
            // Picks from the two bosses still missing, in table order, so the range is 0 to 1 and
            // not 0 to 3.
            expected = fresh[static_cast<std::size_t>(peek.Range(0, static_cast<int>(fresh.size())))];
        } else {
            expected = Bosses[static_cast<std::size_t>(peek.Range(0, 4))];
            // The seed fixes the pick; which bosses are owned decides what it means.
            const bool pickedOwned = expected == 2001 || expected == 2002;
            if (pickedOwned != c.landOnOwned) {
                // Swaps the owned pair when the pick falls on the wrong side. With 2003 picked but
                // an owned boss wanted, {2003, 2001} is owned; with 2001 picked but a new one
                // wanted, {2003, 2004} is. Two stay owned either way.
                Own(pickedOwned ? std::vector<int>{2003, 2004} : std::vector<int>{expected, 2001});
            }
        }
        const std::size_t ownedBefore = common().obtainedZombies.size();
        screen = Recorder{};
        screen.videoReady = c.videoReady;

        draw.Second(random);

        // Second is called in every turn with no First before it, and the count is still 2: it
        // says which draw was made, not how many calls there were.
        EXPECT_EQ(draw.count(), 2);
        EXPECT_EQ(draw.result(), expected);
        EXPECT_EQ(screen.shown, std::vector<int>{expected});
        EXPECT_EQ(screen.lastIsNew, c.isNew);
        EXPECT_EQ(screen.completed, c.final ? 1 : 0);
        EXPECT_EQ(screen.twice, c.twiceOffered);
        // Every final case here is a new boss, so the collection grows from two to three;
        // otherwise it stays at two.
        EXPECT_EQ(common().obtainedZombies.size(), ownedBefore + (c.final ? 1u : 0u));
    }
}

TEST_F(SummonDrawTest, SecondDrawWithNothingNewLeftIsAFinalDuplicateWithoutARoll) {
    Own(Bosses);
    RandomSource random(3);
    RandomSource peek = random;
    // The pick is the first number read. If the draw rolled against fifty before picking, it would
    // use the second number instead.
    const int expected = Bosses[static_cast<std::size_t>(peek.Range(0, 4))];

    draw.Second(random);

    EXPECT_EQ(draw.result(), expected) << "the only number drawn is the pick";
    EXPECT_FALSE(screen.lastIsNew);
    EXPECT_EQ(screen.completed, 1);
    EXPECT_FALSE(screen.twice);
    EXPECT_EQ(common().obtainedZombies.size(), 4u);
}

TEST_F(SummonDrawTest, ThirdDrawGivesTheOneBossStillMissingWhateverTheSeed) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // Set again in each turn, because the previous draw has just added 2003 to the collection.
        Own(AllBut(2003));
        screen = Recorder{};
        RandomSource random(seed);

        draw.Third(random);

        EXPECT_EQ(draw.count(), 3);
        // A draw that ignored ownership would hit 2003 about once in four, so forty seeds in a row
        // leave no room for luck. The assert stops at the first seed that misses.
        ASSERT_EQ(draw.result(), 2003);
        EXPECT_TRUE(screen.lastIsNew);
        EXPECT_EQ(screen.completed, 1);
        EXPECT_TRUE(common().IsObtained(2003));
    }
}

TEST_F(SummonDrawTest, ThirdDrawWithNothingNewLeftKeepsTheLastResultAndCompletesIt) {
    Own({2002});
    RandomSource random(5);
    draw.First(random);  // a pick among four, owned or not
    const int first = draw.result();
    Own(Bosses);  // the collection filled up meanwhile
    // Wipes what the first draw reported, so the checks below see the third draw alone. The draw
    // itself is not cleared, as its earlier result is what must survive.
    screen = Recorder{};

    draw.Third(random);

    EXPECT_EQ(draw.result(), first);
    EXPECT_TRUE(screen.shown.empty()) << "nothing new to show";
    EXPECT_EQ(screen.completed, 1);
}

TEST_F(SummonDrawTest, ATableWithoutBossesDrawsNothingAndSaysSo) {
    // Replaces the four bosses for this test only, leaving a table with a human and nothing to
    // draw.
    table.Load(R"([{"id": 1, "name": "Human", "hp": 10, "prefabName": "HumanGangster"}])", "no bosses");
    RandomSource random(1);

    draw.First(random);
    draw.Second(random);
    draw.Third(random);

    EXPECT_EQ(draw.result(), 0);
    EXPECT_TRUE(screen.shown.empty());
    // With no earlier result to fall back on, even the third draw completes nothing, unlike the
    // case above where it completes the standing one.
    EXPECT_EQ(screen.completed, 0);
    EXPECT_EQ(common().selectedBossId, 0) << "no boss 0 is ever selected";
    // Counted over all three calls together: two errors, not one per draw.
    EXPECT_EQ(world.CountLogged(LogLevel::Error), 2);
}

}  // namespace
}  // namespace horde
