// The simulator's verdict on a match follows what happened to its save: a full disk that the game
// handles as designed (the player told, the save kept pending) is no failed match, but the line
// says the pay did not reach the file.
#include "app/MatchSimulator.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/prefs/Preferences.h"
#include "game/data/DataManager.h"
#include "support/FaultyDisk.h"
#include "support/SaveRecordsSwap.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

TEST(MatchSimulator, AMatchOnAFullDiskEndsProperlyAndSaysItsPayWasNotSaved) {
    const fs::path folder = fs::temp_directory_path() / ("horde-sim-full-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        Preferences store;
        ASSERT_TRUE(store.Open(folder / "preferences.db"));
        const test::SaveRecordsSwap records(&store);
        test::ShellWorld world(5);
        test::FaultyDisk disk;
        disk.FailFrom(disk.points() + 1, SQLITE_FULL);
        MatchSimulator simulator(world.engine);
        const MatchSimulator::MatchReport report = simulator.PlayOne(1);
        EXPECT_TRUE(report.endedProperly) << report.problem;
        EXPECT_FALSE(report.paySaved);
        EXPECT_EQ(report.saveProblem, "the disk is full");
        const std::string line = MatchSimulator::Describe(report, 5);
        EXPECT_NE(line.find("(not saved: the disk is full)"), std::string::npos) << line;
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;

        // Room again: the next match's saves write it all, and the line says nothing more.
        disk.Heal();
        const MatchSimulator::MatchReport next = simulator.PlayOne(2);
        EXPECT_TRUE(next.endedProperly) << next.problem;
        EXPECT_TRUE(next.paySaved);
        EXPECT_EQ(MatchSimulator::Describe(next, 5).find("not saved"), std::string::npos);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace horde
