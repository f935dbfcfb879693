#pragma once

#include <cstdint>

namespace horde {

/// A seedable random source with its own algorithm (xoshiro128**), so a seed replays the same
/// match on every compiler and standard library.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);

    std::uint32_t NextU32();
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Real in [minInclusive, maxInclusive]; both ends can come up.
    float Range(float minInclusive, float maxInclusive);
    /// Real in [0, 1].
    float Value();

private:
    std::uint32_t _s[4] = {};
};

/// Static facade on the current engine's random source.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
};

}  // namespace horde
