/*
 * Checks how the screen mode is chosen and how a change of mode is carried out. Command-line
 * arguments become a Choice, and the Choice together with the game's own request gives the wanted
 * mode. A follower then gets the ScreenState and the current drawable size on each Update, hands
 * back a mode when one has to be set, and rewrites the render size in that same ScreenState once
 * the resize arrives. What an Update does depends on the calls before it, so their order matters.
 */
#include "app/FullScreenSwitch.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/core/Application.h"

namespace horde {
namespace {

using Choice = FullScreenSwitch::Choice;

TEST(FullScreenSwitch, TheGamesRequestHoldsUnlessTheCommandLineChoseTheMode) {
    struct Row {
        std::vector<std::string> args;
        Choice choice;
        bool requested;
        bool fullScreen;
        const char* why;
    };
    const Row rows[] = {
        {{}, Choice::FollowGame, true, true, "a plain start: the shell asks for full screen"},
        {{}, Choice::FollowGame, false, false, "and a window when it asks for none"},
        {{"--windowed"}, Choice::Windowed, true, false, "--windowed wins over the request"},
        {{"--size", "1024x600"}, Choice::Windowed, true, false, "a size of the player's own is a window's"},
        {{"--benchmark-frames", "60"}, Choice::Windowed, true, false, "the benchmark times its own size"},
        {{"--fullscreen"}, Choice::FullScreen, false, true, "--fullscreen holds whatever the game asks"},
        {{"--size", "1024x600", "--fullscreen"}, Choice::FullScreen, true, true, "--fullscreen with a size"},
        {{"--fullscreen", "--windowed"}, Choice::Windowed, true, false, "the last of the two counts"},
        {{"--windowed", "--fullscreen"}, Choice::FullScreen, false, true, "the last of the two counts"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // A new CommandLine for each row keeps one row's flags out of the next. Parse returns
        // something that tests false when it accepts the arguments.
        CommandLine cmd;
        ASSERT_FALSE(CommandLine::Parse(r.args, cmd));
        EXPECT_EQ(FullScreenSwitch::FromCommandLine(cmd), r.choice);
        EXPECT_EQ(FullScreenSwitch::Wanted(r.choice, r.requested), r.fullScreen);
    }
}

TEST(FullScreenSwitch, SwitchesOnceAndKeepsTheRenderSizeAtItsShareOfTheNewDrawable) {
    ScreenState screen;  // a 1280 x 720 window, the 3D scene at half of it
    screen.renderWidth = 640;
    screen.renderHeight = 360;
    const glm::ivec2 window(1280, 720);
    FullScreenSwitch follower(Choice::FollowGame, false);
    EXPECT_FALSE(follower.Update(screen, window)) << "nothing asked for yet";

    screen.fullScreen = true;  // the shell's request
    // An empty optional means no change of mode, so it is checked before it is read.
    const std::optional<bool> mode = follower.Update(screen, window);
    ASSERT_TRUE(mode);
    EXPECT_TRUE(*mode);
    EXPECT_FALSE(follower.Update(screen, window)) << "asked once";
    EXPECT_EQ(screen.renderWidth, 640) << "the screen has not changed size yet";

    const glm::ivec2 desktop(1920, 1080);
    // The size differs from the one at the switch, so this is the awaited resize: 640 of 1280 is a
    // half, which makes 960 of 1920 and 540 of 1080.
    EXPECT_FALSE(follower.Update(screen, desktop));
    EXPECT_EQ(screen.renderWidth, 960);
    EXPECT_EQ(screen.renderHeight, 540);

    // Keeping the half share here too would give 800.
    EXPECT_FALSE(follower.Update(screen, glm::ivec2(1600, 900)));
    EXPECT_EQ(screen.renderWidth, 960) << "only the switch's own resize rescales";
}

TEST(FullScreenSwitch, AWindowedChoiceNeverSwitchesNorRescales) {
    ScreenState screen;
    screen.renderWidth = 640;
    screen.renderHeight = 360;
    screen.fullScreen = true;
    FullScreenSwitch follower(Choice::Windowed, false);
    // The second size is the same step that rescales a following switch to 960 x 540, with the
    // request still set.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
        EXPECT_FALSE(follower.Update(screen, size));
    }
    EXPECT_EQ(screen.renderWidth, 640);
    EXPECT_EQ(screen.renderHeight, 360);

    FullScreenSwitch already(Choice::FullScreen, true);  // created full screen
    EXPECT_FALSE(already.Update(screen, glm::ivec2(1920, 1080)));
}

TEST(FullScreenSwitch, ASwitchThatLeavesTheSizeAloneStopsWaitingForOne) {
    ScreenState screen;
    screen.renderWidth = 640;
    screen.renderHeight = 360;
    screen.fullScreen = true;
    const glm::ivec2 screenSized(1280, 720);  // a window as large as the screen already
    FullScreenSwitch follower(Choice::FollowGame, false);
    ASSERT_TRUE(follower.Update(screen, screenSized));
    // Uses up the whole wait at an unchanged size. Were the follower still waiting, the 800 wide
    // window below would turn 640 into 400.
    for (int i = 0; i < FullScreenSwitch::ResizeWaitFrames; ++i) follower.Update(screen, screenSized);
    follower.Update(screen, glm::ivec2(800, 450));  // the player resizes much later
    EXPECT_EQ(screen.renderWidth, 640);
}

}  // namespace
}  // namespace horde
