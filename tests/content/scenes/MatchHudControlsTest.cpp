/*
 * Drags the movement stick from three places on the screen, each in a new match. The drag state,
 * the vertical axis and the faint resting stick must change together while the pointer is held and
 * go back on release.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "game/match/GameController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

/// The real game in a running match at 1280 x 720, past its countdown.
class MatchWorld : public test::ShellWorld {
public:
    MatchWorld() {
        engine.Service<UISystem>();
        // The road a player takes: the lobby hands over to matchmaking, which starts the match.
        shell().LoadingBeforeGame();
        StepSeconds(0.5);
        shell().PlayTheGame();
        StepSeconds(4.0);  // the cover, then the 3-2-1 countdown
        // Stays null if the movement controller is not a Joystick, so a test must check it before
        // use.
        stick = dynamic_cast<Joystick*>(GameController::instance()->movementController());
    }
    Joystick* stick = nullptr;
};

TEST(MatchHudControls, ADragAnywhereButOnAButtonSteersAndShowsOneStick) {
    const struct {
        glm::vec2 from;
        const char* where;
    } cases[] = {
        {{200.f, 560.f}, "bottom left, over the resting stick"},
        {{960.f, 420.f}, "the right half, which the countdown's guide also promises"},
        {{640.f, 200.f}, "the top middle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        MatchWorld world;
        ASSERT_NE(world.stick, nullptr);
        SceneObject* resting = world.engine.FindObject("Resting");
        ASSERT_NE(resting, nullptr);
        EXPECT_TRUE(resting->activeInHierarchy()) << "at rest the faint stick shows where to start";
        InputState& input = world.engine.input();
        input.QueuePointer(c.from, true);
        world.Step();
        // The move is a step of its own, after the press has set where the drag starts. Screen y
        // grows downwards, so -200 is up: from (200, 560) to (200, 360).
        input.QueuePointerMove(c.from + glm::vec2(0.f, -200.f));
        world.Step();
        EXPECT_TRUE(world.stick->dragging());
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f) << "dragged up: full ahead";
        EXPECT_FALSE(resting->activeInHierarchy()) << "one stick at a time: the live one alone";
        input.QueuePointer(c.from + glm::vec2(0.f, -200.f), false);
        world.Step();
        // Release must bring the axis back to 0, or the player would go on running.
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
        EXPECT_TRUE(resting->activeInHierarchy());
    }
}

}  // namespace
}  // namespace horde
