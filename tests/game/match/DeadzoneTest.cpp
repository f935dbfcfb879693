/*
 * Plays the shrinking zone of a match against small JSON timelines and checks its size, countdown,
 * outline and damage. DeadzoneWorld puts the timeline in place of the shipped one, then prepares
 * and starts the match at once, so the seconds a test steps count from the start of the match. A
 * phase's record comes into force when the shrink before it begins, not when its own shrink
 * starts. Its ratioTo is a percentage of the full width of 550, and the damage is a percentage of
 * a unit's maximum health.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/match/CircleDraw.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "support/ShellWorld.h"
#include "support/TableSwap.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

/// The main scene with a timeline of our own; the match starts as soon as it is prepared.
// The timeline's swap comes first, so its shipped records come back after the match is gone.
class DeadzoneWorld : private test::TableSwap<DeadZoneTimelineMasterData>, public test::ShellWorld {
public:
    // The timeline must be loaded before PrepareGame, since the match is set up from it. Pressing
    // the button that ends the preparation skips the waiting time, so time 0 of the timeline is
    // the end of this constructor.
    explicit DeadzoneWorld(const std::string& timeline) {
        Load(timeline, "test timeline");
        game = GameController::instance();
        EmptyMatch();
        game->PrepareGame();
        game->layout()._prepareController->OnBtnEndPrepareClick();
    }

    // The zone's scale along x is its width in units, 550 at full size, so the radius is half of
    // this.
    float Diameter() const { return game->trfDeadZone()->localScale().x; }
    std::string Countdown() const { return game->layout()._lblTimeRemainUntilShrink->text(); }
    test::TestZombie& Zombie(glm::vec3 at, float hpMax) {
        auto& z =
            engine.CreateObject("Zombie", &game->layout()._trfUnitRoot->transform()).AddComponent<test::TestZombie>();
        z.transform().SetPosition(at);
        // The drain takes a share of the maximum, so setting only the current health would give
        // the wrong loss per second. Registering comes last, when the unit is complete.
        z.maxHp = hpMax;
        z.SetHp(hpMax);
        game->RegisterZombie(&z);
        return z;
    }
    GameController* game = nullptr;
};

// Phase 1 shrinks from 60 s to 90 s down to 50 % of 550, which is 275. Phase 2 shrinks from 150 s
// to 170 s down to 20 %, which is 110, a share of the full width and not of the 275 before it.
constexpr const char* TwoPhases = R"([
    {"id": 1, "timeStart": 60, "ratioTo": 50, "shrinkDuration": 30, "dmgPerSec": 5, "humanLimit": 100},
    {"id": 2, "timeStart": 150, "ratioTo": 20, "shrinkDuration": 20, "dmgPerSec": 10, "humanLimit": 40}
])";

TEST(Deadzone, TwoPhasesFollowTheTimeline) {
    DeadzoneWorld world(TwoPhases);
    EXPECT_EQ(world.game->chasingRound(), 2) << "the only draw in [2, 3)";
    EXPECT_EQ(world.game->currentDeadzone()->id, 1);
    EXPECT_FLOAT_EQ(world.game->cdDeadZone()->radius(), 137.5f) << "ratioTo 50: diameter 275";
    // Stops 0.1 s before the shrink. That remainder shows as 00:00, because the countdown drops
    // fractions of a second.
    world.StepSeconds(59.9);
    EXPECT_FLOAT_EQ(world.Diameter(), 550.f);
    EXPECT_EQ(world.Countdown(), "00:00");
    world.StepSeconds(0.2);
    EXPECT_LT(world.Diameter(), 550.f) << "shrink 1 starts at 60 s";
    EXPECT_EQ(world.game->currentDeadzone()->id, 2) << "phase 2's record is in force from 60 s";
    EXPECT_TRUE(world.game->isShrinking());
    // Now at 90.1 s, just past the end of shrink 1. Shrink 2 starts at 150 s, so 59.9 s remain,
    // shown as 00:59.
    world.StepSeconds(30.0);
    EXPECT_NEAR(world.Diameter(), 275.f, 1e-3f) << "shrink 1 ends at 90 s";
    EXPECT_FALSE(world.game->isShrinking());
    EXPECT_NEAR(world.game->timeRemainUntilNextShrink(), 60.f, 0.2f) << "the countdown for shrink 2 shows 60 s at 90 s";
    EXPECT_EQ(world.Countdown(), "00:59");
    EXPECT_TRUE(world.game->isLastShrink());
    EXPECT_FALSE(world.game->cdDeadZone()->sceneObject().activeSelf()) << "the last circle is not shown";
    // Now at 149.9 s, still before shrink 2, so the width has held at 275 through the whole pause.
    world.StepSeconds(59.8);
    EXPECT_NEAR(world.Diameter(), 275.f, 1e-3f);
    world.StepSeconds(20.4);
    EXPECT_NEAR(world.Diameter(), 110.f, 1e-3f) << "shrink 2 runs from 150 s to 170 s";
    // The zone need not stay centred on the origin as it shrinks, but its centre has to stay
    // within 80 units of it along each axis.
    const glm::vec3 centre = world.game->trfDeadZone()->localPosition();
    EXPECT_LE(std::abs(centre.x), 80.f);
    EXPECT_LE(std::abs(centre.z), 80.f);
}

TEST(Deadzone, CountdownShowsMinutesAndSeconds) {
    DeadzoneWorld world(TwoPhases);
    world.StepSeconds(0.1);
    // The half second absorbs the frame that passes before the label is read: a little under 125.5
    // s is still 2 minutes and 5 whole seconds.
    world.game->SetSafeZoneCountDown(125.5f);
    world.Step();
    EXPECT_EQ(world.Countdown(), "02:05");
    // There is no hours part. 7500 s are 125 minutes, so the minutes simply grow to three digits.
    world.game->SetSafeZoneCountDown(7500.5f);
    world.Step();
    EXPECT_EQ(world.Countdown(), "125:00");
}

TEST(Deadzone, ASinglePhaseIsTheLastAtOnceAndShowsNoOutline) {
    DeadzoneWorld world(R"([{"id": 1, "timeStart": 10, "ratioTo": 0, "shrinkDuration": 5}])");
    EXPECT_TRUE(world.game->isLastShrink());
    EXPECT_EQ(world.game->chasingRound(), 2) << "no boss is sent to hunt";
    EXPECT_FALSE(world.game->cdDeadZone()->sceneObject().activeSelf());
    // The shrink runs from 10 s to 15 s, so at 16 s it is over.
    world.StepSeconds(16.0);
    EXPECT_NEAR(world.Diameter(), 0.f, 1e-3f) << "ratioTo 0 shrinks to a point";
}

TEST(Deadzone, AMissingIdStopsTheRoutineAndTheDrain) {
    // Phases are looked up by consecutive id. When shrink 1 starts at 5 s the match asks for id 2,
    // and the record with id 3 does not take its place.
    DeadzoneWorld world(
        R"([{"id": 1, "timeStart": 5, "ratioTo": 80, "shrinkDuration": 2, "dmgPerSec": 5}, {"id": 3, "timeStart": 20}])");
    // Past the lookup at 5 s and past the end of the 2 s shrink.
    world.StepSeconds(8.0);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Deadzone timeline data with id 2 is not found!"));
    EXPECT_EQ(world.game->currentDeadzone(), nullptr);
    // Record 1 gives no humanLimit, so the cap that stays in force is 0.
    EXPECT_EQ(world.game->currentHumanLimit(), 0) << "the cap of the phase before stays";
}

TEST(Deadzone, AMissingTimelineKeepsTheZoneFullSize) {
    DeadzoneWorld world("[]");
    world.StepSeconds(2.0);
    EXPECT_TRUE(world.Logged(LogLevel::Error, "Deadzone timeline data is missing!"));
    EXPECT_FLOAT_EQ(world.Diameter(), 550.f);
    EXPECT_EQ(world.game->currentDeadzone(), nullptr);
}

TEST(Deadzone, TheCircleItselfIsOutsideAndHeightPlaysNoPart) {
    DeadzoneWorld world(TwoPhases);
    world.Step();
    SceneObject& probe = world.engine.CreateObject("Probe");
    // The points near the edge pin the rule: at a distance of exactly 275 a unit is outside. The
    // one 90 units up is about 289 from the centre in a straight line, yet counts as inside. The
    // diagonal one is below 275 on each axis but about 275.06 away, so the test must be a round
    // one.
    struct Case {
        glm::vec3 at;
        bool outside;
    } cases[] = {
        {{275.f, 0.f, 0.f}, true},      // exactly on the circle of a 550-wide zone
        {{274.9f, 0.f, 0.f}, false},    // just inside
        {{0.f, 90.f, 274.9f}, false},   // high above, still inside
        {{194.5f, 0.f, 194.5f}, true},  // on a diagonal, beyond 275
    };
    for (const auto& c : cases) {
        probe.transform().SetPosition(c.at);
        EXPECT_EQ(world.game->IsOutSideSafeZone(probe.transform()), c.outside)
            << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST(Deadzone, DrainsAShareOfMaximumHealthPerSecondOutside) {
    DeadzoneWorld world(TwoPhases);
    // At 300 units it is beyond the full zone's radius of 275. Phase 1's damage of 5 already
    // applies from the start of the match, long before the first shrink at 60 s.
    auto& outside = world.Zombie({300.f, 0.f, 0.f}, 200.f);
    auto& inside = world.Zombie({10.f, 0.f, 0.f}, 200.f);
    world.Step(2);  // the drain starts a frame after the match
    const float before = outside.hp();
    world.StepSeconds(1.0);
    // The tolerance is smaller than one frame's share, which is about 0.17 at 60 frames a second,
    // so a single frame of drain too many or too few fails the check.
    EXPECT_NEAR(before - outside.hp(), 10.f, 0.05f) << "5 % of 200 per second";
    EXPECT_FLOAT_EQ(inside.hp(), 200.f);
    // The frames still run, but no game time passes in them, so a drain measured in game time
    // takes nothing.
    world.engine.time().timeScale = 0.f;
    const float paused = outside.hp();
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(outside.hp(), paused) << "nothing while the game is paused";
}

}  // namespace
}  // namespace horde
