#pragma once

#include <utility>

namespace horde::test {

/// Sets one of the process-wide tunables in `Constant` (or any other static a test must change)
/// for the life of the guard, and puts the value it found back however the test ends.
template <typename T>
class TunableSwap {
public:
    TunableSwap(T& tunable, T value) : _tunable(tunable), _saved(std::exchange(tunable, std::move(value))) {}
    ~TunableSwap() { _tunable = std::move(_saved); }
    TunableSwap(const TunableSwap&) = delete;
    TunableSwap& operator=(const TunableSwap&) = delete;

private:
    T& _tunable;
    T _saved;
};

}  // namespace horde::test
