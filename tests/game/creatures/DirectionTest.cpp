/*
 * Feeds fixed vectors to the direction helpers and compares the results with values worked out by
 * hand, within a small tolerance. Ordinary directions stand beside inputs that have none, such as
 * a zero vector or a vertical one once flattened. Only the facing test builds a world, because it
 * has to turn a real Transform and read its axes back.
 */
#include "game/creatures/Direction.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace horde {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Direction, UnitAndFlatNormaliseAndGiveZeroForWhatHasNoDirection) {
    struct Case {
        glm::vec3 d;
        glm::vec3 unit;
        glm::vec3 flat;
    };
    // The second row tells the two helpers apart: (0, 3, -4) has length 5, so its unit is (0, 0.6,
    // -0.8), while flat drops y before normalising and so gives -1, not -0.8. In the last row a
    // length of 1e-6 counts as no direction.
    const Case cases[] = {
        {{3.f, 0.f, 4.f}, {0.6f, 0.f, 0.8f}, {0.6f, 0.f, 0.8f}},
        {{0.f, 3.f, -4.f}, {0.f, 0.6f, -0.8f}, {0.f, 0.f, -1.f}},
        {{0.f, 2.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 0.f}},  // straight up has no heading
        {{1e-6f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        ExpectNear(Direction::Unit(c.d), c.unit, "unit");
        ExpectNear(Direction::Flat(c.d), c.flat, "flat");
    }
}

TEST(Direction, EveryWayOfFacingTurnsTheForwardOntoTheDirectionAndKeepsTheObjectUpright) {
    test::TestWorld world;
    Transform& t = world.engine.CreateObject("Facer").transform();
    // Left-handed: +x is to the right of +z.
    const glm::vec3 directions[] = {{0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {-0.6f, 0.f, 0.8f}};
    // Turning to -f in between makes FaceFlat do a real half turn instead of finding the object
    // already facing f. The last pass leaves the object on directions[3], which the zero-forward
    // check below relies on.
    for (const glm::vec3 f : directions) {
        t.SetRotation(Direction::LookRotation(f));
        ExpectNear(t.forward(), f, "look rotation");
        Direction::SetForward(t, -f);
        ExpectNear(t.forward(), -f, "set forward");
        Direction::FaceFlat(t, f);
        ExpectNear(t.forward(), f, "face flat");
        ExpectNear(t.up(), Direction::Up, "upright");
    }
    // No direction, no turn.
    Direction::SetForward(t, glm::vec3(0.f));
    ExpectNear(t.forward(), directions[3], "zero forward");
    // Straight up still gives a rotation: it leans on +z instead of the vertical.
    t.SetRotation(Direction::LookRotation(Direction::Up));
    ExpectNear(t.forward(), Direction::Up, "look straight up");
}

TEST(Direction, AngleBetweenIsInDegreesAndZeroWhenEitherSideHasNoLength) {
    struct Case {
        glm::vec3 a;
        glm::vec3 b;
        float degrees;
    };
    // Lengths differ on purpose, since only the angle may count: (1, 0, 1) against (0, 0, 3) gives
    // a cosine of 3 / (1.414 x 3) = 0.707, so 45 degrees.
    const Case cases[] = {
        {{1.f, 0.f, 0.f}, {0.f, 0.f, 5.f}, 90.f}, {{1.f, 0.f, 0.f}, {-2.f, 0.f, 0.f}, 180.f},
        {{1.f, 0.f, 1.f}, {0.f, 0.f, 3.f}, 45.f}, {{0.f, 0.f, 2.f}, {0.f, 0.f, 7.f}, 0.f},
        {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Direction::AngleBetween(c.a, c.b), c.degrees, 1e-3f);
}

}  // namespace
}  // namespace horde
