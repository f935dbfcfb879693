// Target queries of the match controller: plain linear scans of the registry, no allocation.
#include <algorithm>

#include "game/creatures/HumanController.h"
#include "game/creatures/ZombieBaseController.h"
#include "game/data/CreatureData.h"
#include "game/match/CircleDraw.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
// Nothing farther than this is ever returned.
constexpr float SearchLimit = 10000.f;
// A boss this close wins over any nearer zombie when the caller asks for boss priority.
constexpr float BossPriorityDistance = 3.f;

// Null is tested first, so the scans can pass ref.get() unchecked and dereference whatever passes.
bool Candidate(const UnitController* u) { return u && !u->removedFromGame() && u->isAlive(); }
float Distance(const UnitController& u, glm::vec3 p) { return glm::distance(u.transform().position(), p); }
}  // namespace

// Zombies and humans compete for one shared best distance. The comparison is strict, so on a tie
// the unit met first stays, and a zombie beats a human at the same distance. Null comes back when
// nobody qualifies within SearchLimit.
UnitController* GameController::GetNearestUnit(glm::vec3 fromPos, bool excludeBeBiten, int excludedTeamId,
                                               glm::vec3 rootPos, float maxDistanceFromRootPos) const {
    float best = SearchLimit;
    UnitController* result = nullptr;
    auto consider = [&](UnitController* u) {
        const float d = Distance(*u, fromPos);
        if (d >= best) return;
        // Zero or less turns this limit off. It is tested before best is lowered, so a near unit
        // outside the limit cannot hide a farther one inside it.
        if (maxDistanceFromRootPos > 0.f && Distance(*u, rootPos) > maxDistanceFromRootPos) return;
        best = d;
        result = u;
    };
    for (const auto& ref : _listZombie) {
        ZombieBaseController* z = ref.get();
        if (Candidate(z) && z->teamId() != excludedTeamId) consider(z);
    }
    for (const auto& ref : _listHuman) {
        HumanController* h = ref.get();
        if (!Candidate(h) || h->teamId() == excludedTeamId || (excludeBeBiten && h->isBiten())) continue;
        consider(h);
    }
    return result;
}

HumanController* GameController::GetNearestHuman(glm::vec3 fromPos, bool excludeBeBiten,
                                                 const std::vector<Ref<HumanController>>* exceptList,
                                                 bool checkSafeZone) const {
    // Without a circle, checkSafeZone has no effect and humans anywhere qualify.
    const CircleDraw* circle = _layout._cdDeadZone.get();
    const glm::vec3 circleCenter = circle ? circle->transform().position() : glm::vec3(0.f);
    const float circleRadius = circle ? circle->radius() : 0.f;
    float best = SearchLimit;
    HumanController* result = nullptr;
    for (const auto& ref : _listHuman) {
        HumanController* h = ref.get();
        if (!Candidate(h) || (excludeBeBiten && h->isBiten())) continue;
        // A linear search for every human, so the cost grows with both lists; a null list excludes
        // nobody.
        if (exceptList && std::find(exceptList->begin(), exceptList->end(), h) != exceptList->end()) continue;
        if (checkSafeZone && circle && glm::distance(h->transform().position(), circleCenter) > circleRadius) continue;
        const float d = Distance(*h, fromPos);
        if (d < best) {
            best = d;
            result = h;
        }
    }
    return result;
}

// One pass keeps two minima, the nearest zombie of any kind and the nearest boss, and the choice
// falls at the end. With priority on, a minion at 1 and a boss at 2.5 give the boss; move the boss
// to 3.5 and the minion wins. A boss at exactly 3 still takes priority.
ZombieBaseController* GameController::GetNearestZombie(glm::vec3 fromPos, int excludedTeamId, bool bossPriority) const {
    float best = SearchLimit;
    float bestBoss = SearchLimit;
    ZombieBaseController* nearest = nullptr;
    ZombieBaseController* nearestBoss = nullptr;
    for (const auto& ref : _listZombie) {
        ZombieBaseController* z = ref.get();
        if (!Candidate(z) || z->teamId() == excludedTeamId) continue;
        const float d = Distance(*z, fromPos);
        if (d < best) {
            best = d;
            nearest = z;
        }
        // A zombie without data is never treated as a boss, but it still counts for nearest above.
        if (bossPriority && z->data() && z->data()->isBoss && d < bestBoss) {
            bestBoss = d;
            nearestBoss = z;
        }
    }
    if (bossPriority && nearestBoss && bestBoss <= BossPriorityDistance) return nearestBoss;
    return nearest;
}

ZombieBaseController* GameController::GetNearestZombieOfTeam(glm::vec3 fromPos, int teamId) const {
    float best = SearchLimit;
    ZombieBaseController* result = nullptr;
    for (const auto& ref : _listZombie) {
        ZombieBaseController* z = ref.get();
        // The team test is the reverse of the one in GetNearestZombie: here teamId is the only
        // team accepted.
        if (!Candidate(z) || z->teamId() != teamId) continue;
        const float d = Distance(*z, fromPos);
        if (d < best) {
            best = d;
            result = z;
        }
    }
    return result;
}

}  // namespace horde
