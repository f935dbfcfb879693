/*
 * Orders match scores and derives the point value from the boss's state. CompareTo goes from the
 * strongest criterion to the weakest, each one reached only when those before it did not decide.
 */
#include "game/match/Score.h"

#include <cmath>
#include <limits>

#include "game/creatures/ZombieBossController.h"
#include "game/data/DataManager.h"

namespace horde {

namespace {
// denorm_min is the smallest positive float, so the initial 0 counts as not recorded.
bool Recorded(float surviveTime) { return surviveTime >= std::numeric_limits<float>::denorm_min(); }
int Sign(float a, float b) { return a > b ? 1 : (a < b ? -1 : 0); }
}  // namespace

Score::Score() : teamId(DataManager::commonData().selectedTeamId) {}
Score::Score(int team, const FakePlayerData* data) : fakePlayerData(data), teamId(team) {}

bool Score::zombieAlive() const {
    const ZombieBossController* z = zombie.get();
    return z && z->isAlive();
}

int Score::CompareTo(const Score* other) const {
    if (!other) return 1;
    const bool mine = Recorded(surviveTime);
    const bool theirs = Recorded(other->surviveTime);
    // A score without a recorded time ranks above one that has it, before either boss is looked
    // at.
    if (theirs && !mine) return 1;
    if (!theirs && mine) return -1;

    const bool aliveMine = zombieAlive();
    const bool aliveTheirs = other->zombieAlive();
    if (aliveMine || aliveTheirs) {
        if (aliveMine && !aliveTheirs) return 1;
        if (!aliveMine && aliveTheirs) return -1;
        // Both bosses are alive here, so both references can be followed. Equal hordes fall
        // through to the times.
        const int a = zombie->minionCount();
        const int b = other->zombie->minionCount();
        if (a > b) return 1;
        if (a < b) return -1;
    }
    // Times of 10.00 and 10.02 count as a tie, which the higher team id wins.
    if (std::abs(surviveTime - other->surviveTime) < 0.03f) {
        return teamId > other->teamId ? 1 : (teamId < other->teamId ? -1 : 0);
    }
    return Sign(surviveTime, other->surviveTime);
}

// A bot without a living boss gets -1, while the player's own score keeps its last point.
void Score::SetPoint() {
    if (zombieAlive()) {
        point = zombie->minionCount();
    } else if (fakePlayerData) {
        point = -1;
    }
}

}  // namespace horde
