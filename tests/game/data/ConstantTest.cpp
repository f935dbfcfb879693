/*
 * Checks the colour lookups of GlobalManager and Constant against literal values, and the start
 * values of three tunables. A lookup with a number outside its table must give a fixed colour
 * instead of failing: white for teams and ranks, the night colour for themes.
 */
#include "game/data/Constant.h"

#include <gtest/gtest.h>

#include "game/flow/GlobalManager.h"

namespace horde {
namespace {

// Compares channel by channel with a small tolerance, since the expected values are rounded to
// seven decimals.
void ExpectColor(const Color& actual, const Color& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "channel " << i;
}

// Without highlight all four channels of a listed team are multiplied by 0.7: team 1's red becomes
// 0.5411765 * 0.7 = 0.3788235 and its alpha 0.7. The white fallback is not dimmed.
TEST(GlobalManager, TeamColorsFollowTheTableAndDimAlphaToo) {
    struct Case {
        int team;
        bool highlight;
        Color expected;
    } cases[] = {
        {0, true, Color(1.f)},                                        // humans are not a team: white
        {0, false, Color(1.f)},                                       // ... whatever highlight says
        {11, false, Color(1.f)},                                      // past the last team
        {-3, true, Color(1.f)},                                       // negative ids too
        {1, true, Color(0.5411765f, 0.0117647f, 0.0117647f, 1.f)},    // the base colour
        {1, false, Color(0.3788235f, 0.0082353f, 0.0082353f, 0.7f)},  // 70 % bright and opaque
        {9, false, Color(0.f, 0.f, 0.7f, 0.7f)},                      // alpha dims with the colour
        {10, true, Color(0.7372549f, 1.f, 0.6078432f, 1.f)},          // the last team
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "team " << c.team << " highlight " << c.highlight);
        ExpectColor(GlobalManager::GetTeamColor(c.team, c.highlight), c.expected);
    }
}

TEST(Constant, RankColorsCoverTheFirstThreeRanksOnly) {
    ExpectColor(Constant::GetRankColor(1), Color(0.9803922f, 0.8745098f, 0.2352941f, 1.f));
    ExpectColor(Constant::GetRankColor(2), Color(0.7254902f, 0.9529412f, 0.9921569f, 1.f));
    ExpectColor(Constant::GetRankColor(3), Color(1.f, 0.6745098f, 0.4470588f, 1.f));
    // Covers both sides of the range, including 0 and 4, its direct neighbours.
    for (int rank : {0, -1, 4, 10}) ExpectColor(Constant::GetRankColor(rank), Color(1.f));
}

TEST(Constant, ThemeColorsFallBackToNight) {
    const Color night(0.1647059f, 0.2078431f, 0.3019608f, 1.f);
    ExpectColor(Constant::GetGameThemeColor(GameTheme::Night), night);
    ExpectColor(Constant::GetGameThemeColor(1), Color(0.5098040f, 0.5098040f, 0.5098040f, 1.f));
    ExpectColor(Constant::GetGameThemeColor(2), Color(0.3019608f, 0.1686275f, 0.1647059f, 1.f));
    ExpectColor(Constant::GetGameThemeColor(7), night);  // outside the enumeration
    ExpectColor(Constant::GetGameThemeColor(-1), night);
}

// These values are shared by the whole process, so the test holds as long as no test before it
// changes them.
TEST(Constant, TunablesStartAtTheirRunValues) {
    EXPECT_FLOAT_EQ(Constant::ControlForwardAngle, 10.f);
    EXPECT_FALSE(Constant::MainCharInvincible);
    EXPECT_EQ(Constant::CameraControlMode, CameraMode::Back);
}

}  // namespace
}  // namespace horde
