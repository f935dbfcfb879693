/*
 * Checks that equal seeds replay the same numbers and that ranges keep to their bounds, with the
 * upper bound excluded for integers and included for floats. The static Random calls go to the
 * current engine's source, so an Engine is built before them. The other tests use their own
 * RandomSource with a fixed seed, so every run draws the same numbers.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace horde {
namespace {

TEST(Random, TheSameSeedReplaysTheSameSequence) {
    RandomSource a(1234), b(1234), other(1235);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // Two unrelated 32-bit draws agree about once in four billion, so asking for more than 95
        // differences in 100 leaves ample room.
        if (x != other.NextU32()) ++differences;
    }
    EXPECT_GT(differences, 95) << "a neighbouring seed must give an unrelated sequence";

    // The facade reads the current engine's source, and re-seeding starts the sequence over.
    Engine engine;
    Random::InitState(77);
    std::vector<int> first;
    first.reserve(20);
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(77);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<std::size_t>(i)]);
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    struct Case {
        int min, max;
        const char* reason;
    };
    const Case cases[] = {
        {0, 3, "three outcomes: 0, 1 and 2"},
        {-2, 2, "negative lower bound"},
        {5, 6, "a one-wide range always gives its lower bound"},
        {0, 2, "a coin flip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        RandomSource random(99);
        // One counter per outcome, indexed by v - min: for -2 to 2 there are four, and -2 lands in
        // slot 0.
        std::vector<int> seen(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 4000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<std::size_t>(v - c.min)];
        }
        // Asks for more than half of an even share: with three outcomes, 4000 / 3 / 2 gives 666 in
        // integer division.
        for (int count : seen) EXPECT_GT(count, 4000 / static_cast<int>(seen.size()) / 2) << "every value comes up";
    }
    RandomSource random(3);
    EXPECT_EQ(random.Range(4, 4), 4) << "an empty range returns its lower bound";
    EXPECT_EQ(random.Range(7, 3), 7) << "so does a reversed one";
}

TEST(Random, RealRangesStayWithinBothEnds) {
    struct Case {
        float min, max;
        const char* reason;
    };
    const Case cases[] = {
        {0.f, 1.f, "the unit range"},        {-1.f, 0.1f, "a + (b - a) rounds above b here"},
        {-10.f, 0.8f, "and here"},           {2.f, 2.f, "an empty range"},
        {0.8f, 1.2f, "a spread around one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        RandomSource random(5);
        for (int i = 0; i < 2000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
        }
        // This seed's first draw is the very top of the inclusive range, where rounding bites.
        RandomSource top(42461041);
        const float v = top.Range(c.min, c.max);
        // Exact equality, so a result one rounding step above or below the bound fails.
        EXPECT_EQ(v, c.max);
    }
    // Confirms that this seed really draws the top, without which the check in the loop would
    // prove little.
    RandomSource unit(42461041);
    EXPECT_EQ(unit.Value(), 1.f) << "the seed above no longer draws the top; find another";
}

}  // namespace
}  // namespace horde
