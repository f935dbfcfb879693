#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace horde {

namespace {
std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomSource::Seed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& s : _s) s = SplitMix(x);
}

std::uint32_t RandomSource::NextU32() {
    const std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely: drop the top partial bucket.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float RandomSource::Value() {
    // 24 bits over [0, 2^24] inclusive so that 1.0 can come up, as the inclusive range promises.
    return static_cast<float>(NextU32() % 16777217u) / 16777216.f;
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    const float v = Value();
    // a + (b - a) * v rounds past b for some a, b when v is at or next to 1: the top draw is b
    // itself, and nothing lands outside the range.
    if (v >= 1.f) return maxInclusive;
    const float r = minInclusive + (maxInclusive - minInclusive) * v;
    return std::clamp(r, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

void Random::InitState(std::uint32_t seed) { Engine::current().random().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) {
    return Engine::current().random().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Engine::current().random().Range(minInclusive, maxInclusive);
}
float Random::value() { return Engine::current().random().Value(); }

}  // namespace horde
