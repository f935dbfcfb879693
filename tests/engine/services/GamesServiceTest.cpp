/*
 * Drives the leaderboard service inside a stepped test engine, with scores in memory, in a
 * preferences store, or in a store file that is reopened. Sign-ins and reports are answered during
 * the next world step, so the tests step the world between asking and checking. A report is kept
 * after activation and a successful sign-in, while reading scores needs neither. Lists are stored
 * as JSON under one key per board, and damaged text is planted there to see what survives.
 */
#include "engine/services/GamesService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

namespace fs = std::filesystem;
using test::TestWorld;
using Entry = GamesService::LeaderboardEntry;

// The store key for this board is this id after "Leaderboard/", which the damaged-list tests spell
// out in full.
constexpr const char* Board = "leaderboard_minions";

/// A signed-in service whose report dates are 1000, 1001, 1002... unix seconds.
struct SignedIn {
    // The closing step delivers the sign-in answer; without it the first report would be made
    // while the sign-in is still pending. A null store leaves the scores in memory.
    explicit SignedIn(Preferences* store = nullptr) : games(world.engine.Service<GamesService>()) {
        games.SetStore(store);
        // The post-increment hands out 1000 first. The lambda holds this object's address, so a
        // SignedIn must stay where it was built.
        games.SetClock([this] { return now++; });
        games.Activate();
        games.Authenticate([](bool) {});
        world.Step();
    }
    /// Reports and waits for the answer.
    bool Report(std::int64_t score, const std::string& board = Board) {
        // The callback writes to this local by reference, so the step below has to run it before
        // Report returns.
        std::optional<bool> answer;
        games.ReportScore(board, score, [&answer](bool ok) { answer = ok; });
        EXPECT_FALSE(answer.has_value()) << "answers come on a later frame";
        world.Step();
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(false);
    }
    std::vector<std::int64_t> Scores(int count = 100, const std::string& board = Board) const {
        std::vector<std::int64_t> scores;
        for (const Entry& e : games.TopScores(board, count)) scores.push_back(e.score);
        return scores;
    }

    // Declared before games, because members are initialised in this order and games is taken from
    // the world's engine.
    TestWorld world;
    GamesService& games;
    std::int64_t now = 1000;
};

class GamesServiceFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs this
        // writable string. Each test gets its own folder.
        std::string pattern = (fs::temp_directory_path() / "horde-games-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _file = _folder / "preferences.db";
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path _folder;
    fs::path _file;
};

TEST(GamesService, SignInAnswersOnTheNextFrameAndFailsOfflineOrUnactivated) {
    struct Case {
        bool activate;
        bool offline;
        bool success;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, true, "the local service signs in"},
        {true, true, false, "offline, as without a network"},
        {false, false, false, "never activated as the platform's provider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        TestWorld world;
        GamesService& games = world.engine.Service<GamesService>();
        games.SetOffline(c.offline);
        if (c.activate) games.Activate();
        std::optional<bool> answer;
        games.Authenticate([&answer](bool ok) { answer = ok; });
        EXPECT_FALSE(answer.has_value());
        world.Step();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.success);
        EXPECT_EQ(games.authenticated(), c.success);
        world.Step();  // a sign-in answers once
    }
}

TEST_F(GamesServiceFile, ReportsSurviveAReopenedStoreBestFirstWithTheirDates) {
    {
        // The inner block closes this store before the file is opened again, so the second half
        // reads what reached the disk. It is declared before the service that points to it and so
        // outlives it.
        Preferences prefs;
        ASSERT_TRUE(prefs.Open(_file).ok());
        SignedIn s(&prefs);
        EXPECT_TRUE(s.Report(12));
        EXPECT_TRUE(s.Report(40));
        EXPECT_TRUE(s.Report(12));  // the same total twice is two entries
        EXPECT_TRUE(s.Report(7));
        EXPECT_FALSE(prefs.hasPendingChanges()) << "every report is flushed";
    }
    Preferences reopened;
    ASSERT_TRUE(reopened.Open(_file).ok());
    TestWorld world;
    GamesService& games = world.engine.Service<GamesService>();
    games.SetStore(&reopened);
    const std::vector<Entry> top = games.TopScores(Board, 10);
    // Stops here on a wrong count, since the loop below indexes the four expected entries by
    // position.
    ASSERT_EQ(top.size(), 4u);
    const Entry expected[] = {{40, 1001}, {12, 1000}, {12, 1002}, {7, 1003}};  // ties: the earlier report first
    for (std::size_t i = 0; i < top.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top[i].score, expected[i].score);
        EXPECT_EQ(top[i].reportedAt, expected[i].reportedAt);
    }
    EXPECT_TRUE(games.TopScores("another_board", 10).empty()) << "leaderboards are kept apart";
}

TEST(GamesService, TopScoresCountsAndTheListKeepsOnlyTheBest) {
    SignedIn s;  // no store: kept in memory for this run
    for (std::int64_t score : {5, 9, 1, 7}) ASSERT_TRUE(s.Report(score));
    EXPECT_EQ(s.Scores(2), (std::vector<std::int64_t>{9, 7}));
    EXPECT_EQ(s.Scores(10), (std::vector<std::int64_t>{9, 7, 5, 1}));
    EXPECT_TRUE(s.Scores(0).empty());
    EXPECT_TRUE(s.Scores(-3).empty());

    // All these reports are made within one frame and handled by a single step, with no callback
    // given. Every one beats 9, 7, 5 and 1, so a full list of 100s leaves no room for them.
    for (std::size_t i = 0; i < GamesService::MaxEntries; ++i) s.games.ReportScore(Board, 100, nullptr);
    s.world.Step();
    const std::vector<std::int64_t> kept = s.Scores(1000);
    ASSERT_EQ(kept.size(), GamesService::MaxEntries);
    EXPECT_EQ(kept.back(), 100) << "the low totals are the ones dropped";
}

// In the first case the service is activated but never asked to sign in; in the second it asks and
// is turned down. Either way the report still gets an answer, and not even an empty list is
// written to the store.
TEST(GamesService, ReportsWithoutSignInAnswerFalseAndKeepNothing) {
    struct Case {
        bool offline;
        const char* reason;
    };
    const Case cases[] = {{false, "nobody asked to sign in"}, {true, "offline"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        TestWorld world;
        Preferences prefs;
        GamesService& games = world.engine.Service<GamesService>();
        games.SetStore(&prefs);
        games.SetOffline(c.offline);
        games.Activate();
        if (c.offline) games.Authenticate([](bool) {});
        world.Step();
        std::optional<bool> answer;
        games.ReportScore(Board, 30, [&answer](bool ok) { answer = ok; });
        world.Step();
        // An empty optional does not equal false, so this also fails if no answer came.
        EXPECT_EQ(answer, false);
        EXPECT_TRUE(games.TopScores(Board, 10).empty());
        EXPECT_TRUE(prefs.Keys().empty());
    }
}

TEST(GamesService, AnUnreadableStoredListIsLoggedAndReplacedByAFreshOne) {
    const char* const key = "Leaderboard/leaderboard_minions";
    struct Case {
        const char* stored;
        const char* reason;
    };
    const Case cases[] = {
        {"[{\"score\":3,\"reportedAt\"", "cut off mid-write"},
        {"{\"score\":3,\"reportedAt\":1}", "an object, not a list"},
        {"[\"x\"]", "its one entry is not an object"},
        {"[{\"score\":3}]", "an entry without its date"},
        {"[{\"score\":3.5,\"reportedAt\":1}]", "a total that is not a whole number"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Preferences prefs;
        prefs.SetString(key, c.stored);
        SignedIn s(&prefs);
        EXPECT_TRUE(s.games.TopScores(Board, 10).empty());
        EXPECT_EQ(s.world.CountLogged(LogLevel::Warning), 1);
        EXPECT_TRUE(s.Report(8));
        EXPECT_EQ(s.Scores(), std::vector<std::int64_t>{8});
        // The date is 1000 because each SignedIn starts its own clock, and this is its first
        // report.
        EXPECT_EQ(prefs.GetString(key), "[{\"reportedAt\":1000,\"score\":8}]")
            << "the fresh list is written over the bad one";
        EXPECT_EQ(s.world.CountLogged(LogLevel::Warning), 1) << "said once, not at every read";
    }
}

// A damaged entry wiped the whole list, and a total of 2^64 - 1 read as -1.
TEST(GamesService, ADamagedStoredListIsKeptAsideAndItsGoodEntriesStay) {
    const std::string key = "Leaderboard/leaderboard_minions";
    const std::string stored =
        R"([{"score":3,"reportedAt":1},"x",{"score":18446744073709551615,"reportedAt":2},{"score":5,"reportedAt":3},)"
        R"({"score":-2,"reportedAt":4}])";
    Preferences prefs;
    prefs.SetString(key, stored);
    SignedIn s(&prefs);
    // Of the five entries, the string and the total of 2^64 - 1 are dropped, the latter because a
    // signed 64-bit score ends at 2^63 - 1. The remaining 3, 5 and -2 come back sorted, so a
    // negative total is valid.
    EXPECT_EQ(s.Scores(), (std::vector<std::int64_t>{5, 3, -2})) << "a total past the largest is damage, not -1";
    EXPECT_EQ(s.world.CountLogged(LogLevel::Warning), 1);
    EXPECT_TRUE(s.Report(8));
    EXPECT_EQ(s.Scores(), (std::vector<std::int64_t>{8, 5, 3, -2}));
    int kept = 0;
    for (const std::string& k : prefs.Keys()) {
        // rfind from position 0 is a starts-with check. What follows the prefix is left open, so
        // the test does not depend on how copies are named.
        if (k.rfind(key + ".corrupt.", 0) == 0) {
            ++kept;
            EXPECT_EQ(prefs.GetString(k), stored) << "kept byte for byte";
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(prefs.hasPendingChanges()) << "the copy went out with the report";
}

/// Counts the Back presses that reach the game's own components.
class BackProbe : public Component {
public:
    void Update() override {
        if (Input::backPressed()) ++heard;
    }
    int heard = 0;
};

// Press and release go in separate steps, so each call is one whole press and the next call starts
// with the key up.
void PressBack(TestWorld& world) {
    world.engine.input().QueueKey("escape", true);
    world.Step();
    world.engine.input().QueueKey("escape", false);
    world.Step();
}

TEST(GamesService, BackClosesAnOpenLeaderboardAndNeverReachesTheGameUnderIt) {
    SignedIn s;
    BackProbe& probe = s.world.engine.CreateObject("Probe").AddComponent<BackProbe>();
    s.games.ShowLeaderboard(Board);
    PressBack(s.world);
    EXPECT_TRUE(s.games.shownLeaderboard().empty());
    EXPECT_EQ(probe.heard, 0) << "the leaderboard took the press";

    PressBack(s.world);
    EXPECT_EQ(probe.heard, 1) << "with the leaderboard shut, Back is the game's again";
    // closedByBack must not stay set from the first press: this time Back closed nothing.
    EXPECT_FALSE(s.games.closedByBack());
}

}  // namespace
}  // namespace horde
