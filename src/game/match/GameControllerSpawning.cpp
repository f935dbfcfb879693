// Spawning of the ten bosses and of the humans during a match.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/match/GameController.h"
#include "game/util/TransformFollower.h"

namespace horde {

namespace {
// How far from a chosen point the navigation mesh may lie for the point to count.
constexpr float SpawnSampleRadius = 0.5f;
// Seconds between the generator's checks for room, and after a drawn point proves unreachable.
constexpr float RetryWait = 0.1f;

// Takes a random entry out of the list, so no spot is given twice until the list runs dry, after
// which it returns -1. From {0, 1, 2} with k = 1 it returns 1 and leaves {0, 2}. k is used
// directly as an index, so Range must exclude its upper bound.
int DrawFree(std::vector<int>& free) {
    if (free.empty()) return -1;
    const int k = Random::Range(0, static_cast<int>(free.size()));
    const int index = free[static_cast<std::size_t>(k)];
    free.erase(free.begin() + k);
    return index;
}
}  // namespace

// Builds one score row per team, in team order from 1, and points each at its boss. The player's
// boss draws its spot before the bots do, so it has one even when there are fewer spots than
// teams.
void GameController::SpawnPlayers() {
    std::vector<int> free;
    free.reserve(_layout._spawnPositions.size());
    for (int i = 0; i < static_cast<int>(_layout._spawnPositions.size()); ++i) free.push_back(i);
    _scores.clear();
    // Makes the next ReachableFromAnchor run the flood fill again for this match.
    _reachableComputed = false;
    Transform* unitRoot = _layout._trfUnitRoot ? &_layout._trfUnitRoot->transform() : nullptr;
    // Turns the -1 of an exhausted list into a null spot, which both kinds of boss check for.
    auto spawnPoint = [&](int index) -> SceneObject* {
        return index >= 0 ? _layout._spawnPositions[static_cast<std::size_t>(index)].get() : nullptr;
    };

    const int playerSpot = DrawFree(free);
    _mainChar = nullptr;
    if (_layout._prefabMainChar) {
        if (SceneObject* obj = engine().Instantiate(*_layout._prefabMainChar, unitRoot)) {
            _mainChar = obj->GetComponent<MainCharacterController>();
            if (SceneObject* spot = spawnPoint(playerSpot)) obj->transform().SetPosition(spot->transform().position());
            if (TransformFollower* minimap = _layout._minimapFollowController.get()) {
                const glm::vec3 p = obj->transform().position();
                // Only x and z follow the boss; the minimap object keeps its own height.
                minimap->transform().SetPosition(glm::vec3(p.x, minimap->transform().position().y, p.z));
                minimap->SetTarget(&obj->transform());
            }
            if (MainCharacterController* boss = _mainChar.get()) {
                if (Transform* back = boss->trfBackCamera()) back->SetLocalPosition(_initCameraPos);
            }
        }
    }
    _listOtherPlayer.clear();

    const int selectedTeam = DataManager::commonData().selectedTeamId;
    NavWorld* nav = engine().FindService<NavWorld>();
    const NavMesh* mesh = nav ? nav->mesh() : nullptr;
    for (int team = 1; team <= Constant::NumberOfPlayers; ++team) {
        if (team == selectedTeam) {
            _scores.emplace_back();
            // Null when the player's prefab is unset or could not be instantiated, so readers of
            // the row must check it.
            _scores.back().zombie = _mainChar.get();
            continue;
        }
        const FakePlayer* bot = nullptr;
        // Teams count from 1 and bots from 0, so team 3 reads entry 2; a list that is too short
        // leaves bot null.
        if (_botPlayers && static_cast<std::size_t>(team - 1) < _botPlayers->size()) {
            bot = (*_botPlayers)[static_cast<std::size_t>(team - 1)].get();
        }
        const int spot = DrawFree(free);
        FakeCharacterController* boss = nullptr;
        if (_layout._prefabFakeChar) {
            if (SceneObject* obj = engine().Instantiate(*_layout._prefabFakeChar, unitRoot)) {
                boss = obj->GetComponent<FakeCharacterController>();
                SceneObject* point = spawnPoint(spot);
                const glm::vec3 at = point ? point->transform().position() : glm::vec3(0.f);
                // Snaps the boss onto the mesh. With no mesh, or none near enough, the error is
                // logged and the raw point is used, which is the origin when no spot was left.
                std::optional<NavHit> onMesh = mesh ? mesh->SamplePosition(at, SpawnSampleRadius) : std::nullopt;
                if (onMesh) {
                    obj->transform().SetPosition(onMesh->position);
                } else {
                    Log::Error("Can not find a valid position for the player " + std::to_string(team));
                    obj->transform().SetPosition(at);
                }
                if (boss) {
                    boss->trfSpawnPos = point;
                    boss->SetTeam(team);
                    boss->SetFakePlayerData(bot);
                    _listOtherPlayer.emplace_back(boss);
                }
            }
        }
        // The row is added even if no boss was created, so the ranking still has an entry for the
        // team.
        _scores.emplace_back(team, bot ? bot->data() : nullptr);
        _scores.back().zombie = boss;
    }
}

// False also covers a missing mesh or anchor, so callers cannot tell "not reachable" from "cannot
// know yet".
bool GameController::ReachableFromAnchor(glm::vec3 point) {
    NavWorld* nav = engine().FindService<NavWorld>();
    NavMesh* mesh = nav ? nav->mesh() : nullptr;
    SceneObject* anchor = _layout._trfNavmeshAnchor.get();
    if (!mesh || !anchor) return false;
    // One flood fill over the walkable area answers "is there a complete path from the anchor"
    // for every later point at the cost of a sample, with no search-node limit to trip over.
    if (!_reachableComputed) {
        // The flag is set only after a successful fill, so a failed one is tried again on the next
        // call.
        if (!mesh->ComputeReachable(anchor->transform().position(), NavAreaMask{1})) return false;
        _reachableComputed = true;
    }
    return mesh->IsReachableFromAnchor(point, 0.01f);
}

// Starts the first batch, then tops the crowd up one human at a time for as long as the routine
// runs. The early return on an empty prefab list also protects IECreateHuman, which indexes that
// list without a check.
Routine GameController::IEGenerateHumans() {
    if (_layout._prefabHumans.empty()) co_return;
    co_await NextFrame{};
    // Started without waiting, so the first humans look for their places side by side.
    for (int i = 0; i < InitialHumans; ++i) StartRoutine(IECreateHuman());
    for (;;) {
        co_await WaitSeconds{RetryWait};
        const int h = static_cast<int>(_listHuman.size());
        const int n = h + static_cast<int>(_listZombie.size());
        // Two caps apply: humans and zombies together stay under MaxUnitNumber, and humans alone
        // under the current limit unless that is zero or less. With a limit of 20, 19 humans allow
        // one more and 20 do not.
        if (n < Constant::MaxUnitNumber && (_currentHumanLimit <= 0 || h < _currentHumanLimit)) {
            co_await IECreateHuman();
            co_await NextFrame{};
        }
    }
}

// Draws points until one lies on the mesh and can be reached from the anchor, then places one
// random human there. Each failed try suspends the routine, so a long run of bad points never
// blocks a frame.
Routine GameController::IECreateHuman() {
    SceneObject* dz = _layout._trfDeadZone.get();
    const glm::vec3 c = dz ? dz->transform().position() : glm::vec3(0.f);
    const float s = dz ? dz->transform().localScale().x : Constant::InitDeadZoneSize;
    const glm::vec3 topLeft =
        _layout._trfMapTopLeft ? _layout._trfMapTopLeft->transform().position() : glm::vec3(-300.f, 0.f, 300.f);
    const glm::vec3 bottomRight =
        _layout._trfMapBottomRight ? _layout._trfMapBottomRight->transform().position() : glm::vec3(300.f, 0.f, -300.f);
    // The area is the dead zone's square cut to the map, with s as half its side. For a map from
    // -300 to 300, a centre x of 250 and s = 100, x runs from 150 to 300. The top left corner
    // holds the larger z, so it bounds maxZ.
    const float minX = std::max(topLeft.x, c.x - s);
    const float maxX = std::min(bottomRight.x, c.x + s);
    const float minZ = std::max(bottomRight.z, c.z - s);
    const float maxZ = std::min(topLeft.z, c.z + s);
    // Two draws in one argument list run in the order the compiler picks (GCC right to left,
    // Clang left to right), which made a seed play another match in the browser; z is drawn
    // first, as the desktop build always did.
    auto draw = [&] {
        const float z = Random::Range(minZ, maxZ);
        const float x = Random::Range(minX, maxX);
        return glm::vec3(x, 0.f, z);
    };

    glm::vec3 target = draw();
    for (;;) {
        // Looked up again on each pass, because the routine may have slept since the last one.
        NavWorld* nav = engine().FindService<NavWorld>();
        const NavMesh* mesh = nav ? nav->mesh() : nullptr;
        std::optional<NavHit> hit = mesh ? mesh->SamplePosition(target, SpawnSampleRadius) : std::nullopt;
        if (!hit) {
            co_await NextFrame{};
            co_await NextFrame{};
            target = draw();
            continue;
        }
        if (!ReachableFromAnchor(hit->position)) {
            target = draw();
            co_await WaitSeconds{RetryWait};
            continue;
        }
        const Template* human = _layout._prefabHumans[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(_layout._prefabHumans.size())))];
        if (!human) co_return;
        SceneObject* obj =
            engine().Instantiate(*human, _layout._trfUnitRoot ? &_layout._trfUnitRoot->transform() : nullptr);
        if (obj) {
            // Uses the sampled position, not the target, whose y is always 0 and which may lie
            // slightly off the mesh.
            obj->transform().SetPosition(hit->position);
            obj->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        }
        co_return;
    }
}

}  // namespace horde
