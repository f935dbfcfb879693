#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

TEST(CommandLine, ReadsEveryOptionAndRefusesMistakesWithAReason) {
    CommandLine cmd;
    ASSERT_FALSE(CommandLine::Parse(
        {"--headless", "--frames", "600", "--seed", "7", "--data-dir", "d", "--simulate", "3"}, cmd));
    EXPECT_TRUE(cmd.headless);
    EXPECT_EQ(cmd.frames.value(), 600);
    EXPECT_EQ(cmd.seed, 7u);
    EXPECT_EQ(cmd.dataDir, "d");
    EXPECT_EQ(cmd.simulate, 3);

    CommandLine window;
    ASSERT_FALSE(CommandLine::Parse({"--fullscreen", "--size", "1920x1080", "--mute"}, window));
    EXPECT_TRUE(window.fullscreen);
    EXPECT_FALSE(window.windowed);
    EXPECT_TRUE(window.sizeGiven);
    EXPECT_EQ(window.width, 1920);
    EXPECT_EQ(window.height, 1080);
    EXPECT_TRUE(window.mute);
    EXPECT_FALSE(window.quickMatch);  // a plain start goes through the lobby

    CommandLine services;
    ASSERT_FALSE(
        CommandLine::Parse({"--ads", "slow", "--offline", "--benchmark-frames", "900", "--quick-match"}, services));
    EXPECT_EQ(services.ads, "slow");
    EXPECT_TRUE(services.offline);
    EXPECT_EQ(services.benchmarkFrames, 900);
    EXPECT_TRUE(services.quickMatch);

    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--frames"},                 // a number is missing
             {"--frames", "-2"},           // negative
             {"--seed", "x"},              // not a number
             {"--size", "100x100"},        // too small to play
             {"--size", "wide"},           // not WxH
             {"--size", "8193x720"},       // wider than a GL drawable may be
             {"--size", "1280x9000"},      // taller than a GL drawable may be
             {"--simulate", "0"},          // nothing to play
             {"--ads", "sometimes"},       // not a behaviour the video service has
             {"--benchmark-frames", "0"},  // nothing to time
             {"--fly"},                    // unknown
         }) {
        CommandLine c;
        const auto error = CommandLine::Parse(bad, c);
        ASSERT_TRUE(error.has_value()) << bad.front();
        EXPECT_FALSE(error->empty());
    }
    CommandLine largest;
    EXPECT_FALSE(CommandLine::Parse({"--size", "8192x8192"}, largest)) << "the largest size allowed";
    EXPECT_NE(CommandLine::Usage().find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace horde
