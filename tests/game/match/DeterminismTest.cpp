#include <cmath>
#include <cstdint>
#include <ios>

#include <gtest/gtest.h>

#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/ZombieBaseController.h"
#include "game/match/GameController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

/// A hash of where every unit is and how it is doing after `frames` frames of a real match.
std::uint64_t PlayAndHash(std::uint32_t seed, int frames) {
    test::ShellWorld world(seed);
    EXPECT_TRUE(world.PlayOnAutopilot(3));
    GameController* game = GameController::instance();
    world.Step(frames);

    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        const auto q = static_cast<std::int64_t>(std::llround(v * 1000.0));
        h = (h ^ static_cast<std::uint64_t>(q)) * 1099511628211ull;
    };
    int units = 0;
    for (const auto& list : {&game->listHuman()}) {
        for (const auto& ref : *list) {
            if (!ref) continue;
            const glm::vec3 p = ref->transform().position();
            mix(p.x), mix(p.y), mix(p.z), mix(ref->hp());
            ++units;
        }
    }
    for (const auto& ref : game->listZombie()) {
        if (!ref) continue;
        const glm::vec3 p = ref->transform().position();
        mix(p.x), mix(p.y), mix(p.z), mix(ref->hp()), mix(static_cast<double>(ref->currentState())), mix(ref->teamId());
        ++units;
    }
    EXPECT_GT(units, 200) << "a full match: ten bosses and the first humans";
    mix(game->gameTime());
    return h;
}

constexpr int Frames = 400;  // the countdown and about three and a half seconds of play

// The course of the match of seed 7, as this tree plays it. A change to how a match plays (a rule,
// a speed, the order of random draws, the map) changes it; such a change updates it on purpose,
// in the same commit, so that a change meant to leave matches alone shows when it does not.
// Every compiler plays it the same way (the desktop build with GCC, the browser's and the
// sanitizer build with Clang), so one hash serves them all.
constexpr std::uint64_t SeedSevenMatch = 0x166a21c8e7ed1d8cull;

TEST(Determinism, OneSeedPlaysTheSameMatchTwice) {
    const std::uint64_t first = PlayAndHash(7, Frames);
    EXPECT_EQ(PlayAndHash(7, Frames), first);
    EXPECT_NE(PlayAndHash(8, Frames), first) << "another seed, another match";
}

TEST(Determinism, TheSeededMatchPlaysAsItDidWhenItsHashWasStored) {
    const std::uint64_t hash = PlayAndHash(7, Frames);
    EXPECT_EQ(hash, SeedSevenMatch) << std::hex << std::showbase
                                    << "The match of seed 7 took another course. If the change was meant to change how "
                                       "matches play, set SeedSevenMatch in tests/game/match/DeterminismTest.cpp to "
                                    << hash << " in the same commit; if not, the change altered a match by accident.";
}

}  // namespace
}  // namespace horde
