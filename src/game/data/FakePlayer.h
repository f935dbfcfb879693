#pragma once

#include <memory>

#include "game/data/FakePlayerData.h"

namespace horde {

/// A bot player of one match and the boss it leads. Each bot is one object for the whole match:
/// the result screen finds the killer's team by comparing these references.
class FakePlayer {
public:
    FakePlayer(const FakePlayerData* data, int bossId) : _data(data), _bossId(bossId) {}

    /// Shared with the table, which outlives every match.
    const FakePlayerData* data() const { return _data; }
    int bossId() const { return _bossId; }

private:
    const FakePlayerData* _data;
    int _bossId;
};

}  // namespace horde
