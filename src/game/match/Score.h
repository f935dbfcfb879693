#pragma once

#include "engine/core/Ref.h"

namespace horde {

struct FakePlayerData;
class ZombieBossController;

/// One player's standing in a match: alive bosses above dead ones, the living by horde size,
/// the dead by how long they lasted.
class Score {
public:
    /// The player's own score, on the saved team.
    Score();
    /// A bot's score.
    Score(int team, const FakePlayerData* data);

    /// Positive when this ranks above `other`, negative when below; `other` may be null.
    int CompareTo(const Score* other) const;
    /// Scores are never equal to one another, as no two share a team.
    bool Equals(const Score*) const { return false; }
    void SetPoint();
    bool zombieAlive() const;

    const FakePlayerData* fakePlayerData = nullptr;
    Ref<ZombieBossController> zombie;
    int teamId = 0;
    int point = 0;
    float surviveTime = 0.f;
};

}  // namespace horde
