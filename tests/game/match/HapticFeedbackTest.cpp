/*
 * Checks which events of a match make the device buzz and for how long. BuzzWorld puts a recorder
 * in place of the vibrate callback of the Haptics service and adds humans for the boss to bite.
 * Each test changes the units, steps the world so that the feedback can notice, and compares the
 * recorded milliseconds with the constants of HapticFeedback.
 */
#include "game/match/HapticFeedback.h"

#include <gtest/gtest.h>

#include "engine/input/Haptics.h"
#include "game/creatures/HumanController.h"
#include "game/data/DataManager.h"
#include "support/BotMatchWorld.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

class TestHuman : public test::Settable<HumanController> {};

/// A running match whose player's boss bites the humans a test gives it, and the buzzes the
/// device was asked for.
class BuzzWorld : public test::BotMatchWorld {
public:
    BuzzWorld() {
        haptics = &engine.Service<Haptics>();
        // The callback holds this, so a BuzzWorld must stay where it was built.
        haptics->vibrate = [this](int ms) { buzzes.push_back(ms); };
        for (int i = 0; i < 6; ++i) {
            TestHuman* h = &engine.CreateObject("Human").AddComponent<TestHuman>();
            h->SetHp(100.f);
            humans.push_back(h);
        }
        Step();
    }
    /// One bite of the player's boss: its teeth in a human for a few frames, then out.
    void Bite() {
        // Takes the six humans in turn; the seventh bite starts again with the first.
        player->SetBiting(humans[next++ % humans.size()]);
        Step(3);
        // The frame without a target ends this bite, so the next call counts as a new one. A whole
        // bite takes 3 + 1 = 4 frames.
        player->SetBiting(nullptr);
        Step();
    }
    Haptics* haptics = nullptr;
    std::vector<int> buzzes;
    std::vector<TestHuman*> humans;
    std::size_t next = 0;
};

TEST(HapticFeedback, EachBiteBuzzesShortlyButQuickBitesOnlyOncePerGap) {
    BuzzWorld world;
    EXPECT_TRUE(world.buzzes.empty()) << "nothing before anything happens";
    world.Bite();
    ASSERT_EQ(world.buzzes, (std::vector<int>{HapticFeedback::BiteBuzz}));
    world.Bite();  // four frames later: inside the gap
    EXPECT_EQ(world.buzzes.size(), 1u) << "a quick second bite does not buzz again";
    world.StepSeconds(HapticFeedback::BiteGap);
    world.Bite();
    EXPECT_EQ(world.buzzes.size(), 2u) << "a bite after the gap buzzes";
    world.StepSeconds(HapticFeedback::BiteGap);
    world.player->SetBiting(world.humans[0]);
    world.StepSeconds(1.0);
    EXPECT_EQ(world.buzzes.size(), 3u) << "one long bite is one buzz, however long it holds";
}

TEST(HapticFeedback, TheTeamsBossKillsAndTheBossesDeathBuzzLonger) {
    BuzzWorld world;
    world.Kill(world.bots[0], 1);
    world.Step();
    ASSERT_EQ(world.buzzes, (std::vector<int>{HapticFeedback::KillBuzz})) << "the player's team killed a boss";
    world.Kill(world.bots[1], 3);
    world.Step();
    EXPECT_EQ(world.buzzes.size(), 1u) << "another team's kill is not the player's to feel";
    // Setting the hp is enough: the death is felt without a call to OnPlayerDie().
    world.player->SetHp(0.f);
    world.Step();
    ASSERT_EQ(world.buzzes.size(), 2u);
    EXPECT_EQ(world.buzzes[1], HapticFeedback::DeathBuzz);
    EXPECT_GT(HapticFeedback::DeathBuzz, HapticFeedback::KillBuzz);
    EXPECT_GT(HapticFeedback::KillBuzz, HapticFeedback::BiteBuzz);
}

TEST(HapticFeedback, TheSettingsSwitchTurnsEveryBuzzOff) {
    BuzzWorld world;
    DataManager::settingData().Vibration = false;
    world.Bite();
    world.Kill(world.bots[0], 1);
    world.Step();
    world.player->SetHp(0.f);
    world.Step();
    EXPECT_TRUE(world.buzzes.empty());
    // Nothing was even asked of the service, so the switch acts before the request and not merely
    // at the callback.
    EXPECT_EQ(world.haptics->requests(), 0);
}

}  // namespace
}  // namespace horde
