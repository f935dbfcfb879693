/*
 * Wraps a Detour crowd and keeps an AgentState beside each of its slots, holding the settings,
 * path status and remaining distance; an id is the index on both sides. Settings reach Detour
 * through ApplyParams, and paths through SetPath, which can hand a found corridor straight to the
 * agent. Each Update sets speed limits from what the last Refresh or path change left, steps the
 * crowd, then runs Refresh on the used slots to measure progress and notice arrival or failure.
 * The mesh must be built before the crowd is made and must outlive it.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "engine/nav/NavMeshImpl.h"

namespace horde {

namespace {

// dtCrowd gives every corridor room for 256 polygons and asserts the count stays below that.
constexpr int CorridorPolygons = 255;
// Neighbours are only looked for this many radii away: the avoidance sampling cost grows with
// them, and nobody needs to dodge someone three body widths off.
constexpr float CollisionQueryRadii = 6.f;
// Range, in radii, within which Detour tries to shorten the corridor by line of sight: an agent of
// radius 0.5 looks up to 15 units ahead.
constexpr float PathOptimizationRadii = 30.f;

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

// Owns the Detour crowd and frees it; the mesh data is only borrowed from the NavMesh.
struct NavCrowd::Detour {
    ~Detour() { dtFreeCrowd(crowd); }
    dtCrowd* crowd = nullptr;
    NavMesh::Impl* mesh = nullptr;
};

NavCrowd::NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : _mesh(mesh), _maxAgents(maxAgents), _detour(std::make_unique<Detour>()) {
    assert(mesh.isBuilt() && "NavCrowd made on an empty NavMesh: build or load the mesh first");
    assert(maxAgents > 0 && maxAgentRadius > 0.f);
    _detour->mesh = mesh._impl.get();
    _detour->crowd = dtAllocCrowd();
    const bool ok = _detour->crowd && _detour->crowd->init(maxAgents, maxAgentRadius, _detour->mesh->mesh);
    assert(ok && "dtCrowd could not be set up: out of memory or too many agents");
    (void)ok;
    ++_detour->mesh->crowds;
    // Sized once for the crowd's whole life, so a Detour agent index can serve directly as the
    // index here.
    _agents.resize(static_cast<std::size_t>(maxAgents));
    // The position of a mask in this list is its Detour filter slot, so slot 0 must be filled in
    // both places together.
    _filterMasks.push_back(NavAllAreas);
    MakeNavFilter(NavAllAreas, *_detour->crowd->getEditableFilter(0));

    // The four avoidance grades by velocity samples per step, (divisions x rings + 1) x depth:
    // 12, 22, 30 and 45. Sampling is most of a crowd step's cost, and it grows with each one.
    dtObstacleAvoidanceParams avoid = *_detour->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    const unsigned char grades[4][3] = {{5, 1, 2}, {5, 2, 2}, {7, 2, 2}, {7, 2, 3}};
    for (int i = 0; i < 4; ++i) {
        avoid.adaptiveDivs = grades[i][0];
        avoid.adaptiveRings = grades[i][1];
        avoid.adaptiveDepth = grades[i][2];
        // ApplyParams picks one of these slots by the agent's avoidance grade.
        _detour->crowd->setObstacleAvoidanceParams(i, &avoid);
    }
}

// The body runs before `_detour` is destroyed, so the mesh's count can still be reached through
// it.
NavCrowd::~NavCrowd() { --_detour->mesh->crowds; }

bool NavCrowd::isValid(NavAgentId id) const {
    // The range test comes first, as NavNoAgent or a stray id must not index the vector.
    return id >= 0 && id < _maxAgents && _agents[static_cast<std::size_t>(id)].used;
}

// Returns the filter slot for `mask`, sharing it among agents with the same mask and setting up a
// new one at first use. Slots are not given back, so the limit of 16 counts the distinct masks
// seen over the crowd's life, not those in use now.
int NavCrowd::FilterFor(NavAreaMask mask) {
    for (std::size_t i = 0; i < _filterMasks.size(); ++i) {
        if (_filterMasks[i] == mask) return static_cast<int>(i);
    }
    assert(_filterMasks.size() < 16 && "NavCrowd supports 16 distinct area masks: use fewer");
    _filterMasks.push_back(mask);
    const int slot = static_cast<int>(_filterMasks.size()) - 1;
    MakeNavFilter(mask, *_detour->crowd->getEditableFilter(slot));
    return slot;
}

// Rewrites the agent's Detour parameters from its AgentState. The id must be valid, and `params`
// and `stopped` must be stored first, since they are what it reads.
void NavCrowd::ApplyParams(NavAgentId id) {
    const AgentState& s = _agents[static_cast<std::size_t>(id)];
    dtCrowdAgent* ag = _detour->crowd->getEditableAgent(id);
    dtCrowdAgentParams& p = ag->params;
    p.radius = s.params.radius;
    p.height = s.params.height;
    p.maxAcceleration = s.params.acceleration;
    // A top speed of zero makes the agent brake at its own acceleration while its path stays in
    // place.
    p.maxSpeed = s.stopped ? 0.f : s.params.speed;
    p.collisionQueryRange = s.params.radius * CollisionQueryRadii;
    p.pathOptimizationRange = s.params.radius * PathOptimizationRadii;
    p.separationWeight = 0.f;
    // Obstacle avoidance is left out here because Update switches it per step, by whether the
    // agent is moving.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (s.params.avoidance != NavAvoidance::None) {
        // Grades start one above None, so the value less one is the slot filled in the
        // constructor. For None the old slot stays, unused while Update keeps the avoidance flag
        // off.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(s.params.avoidance) - 1);
    }
    p.queryFilterType = static_cast<unsigned char>(FilterFor(s.params.areaMask));
    p.userData = nullptr;
}

NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    // Detour needs parameters before a slot exists, so only the basics go in here; ApplyParams
    // writes the full set once the id is known.
    dtCrowdAgentParams p{};
    p.radius = params.radius;
    p.height = params.height;
    p.maxAcceleration = params.acceleration;
    p.maxSpeed = params.speed;
    p.collisionQueryRange = params.radius * CollisionQueryRadii;
    p.pathOptimizationRange = params.radius * PathOptimizationRadii;
    p.queryFilterType = static_cast<unsigned char>(FilterFor(params.areaMask));

    // Snap first with our own reach, so an agent a step off the mesh still lands on it.
    glm::vec3 start = position;
    glm::vec3 nearest;
    const glm::vec3 box(NavMesh::EndSearchRadius, 2.f * NavMesh::EndSearchRadius, NavMesh::EndSearchRadius);
    // With no mesh in reach the raw position is passed on. The agent can still get a slot then,
    // but isOnNavMesh reads false for it.
    if (_detour->mesh->Nearest(position, box, *_detour->crowd->getFilter(p.queryFilterType), nearest)) start = nearest;
    const int id = _detour->crowd->addAgent(&start.x, &p);
    // Detour returns -1 when every slot is taken; no state has been changed by then except,
    // perhaps, a new filter slot.
    if (id < 0) return NavNoAgent;
    AgentState& s = _agents[static_cast<std::size_t>(id)];
    // Starts from a blank state so nothing of the slot's last agent shows through. Parameters must
    // be in place before ApplyParams reads them.
    s = AgentState{};
    s.params = params;
    s.used = true;
    ++_agentCount;
    ApplyParams(id);
    return id;
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    // An id already removed is no longer valid, so a second call does not lower the count twice.
    if (!isValid(id)) return;
    _detour->crowd->removeAgent(id);
    _agents[static_cast<std::size_t>(id)] = AgentState{};
    --_agentCount;
}

const NavAgentParams& NavCrowd::params(NavAgentId id) const {
    assert(isValid(id) && "NavCrowd agent id is not in the crowd: use the id AddAgent returned");
    return _agents[static_cast<std::size_t>(id)].params;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    assert(isValid(id) && "NavCrowd agent id is not in the crowd: use the id AddAgent returned");
    _agents[static_cast<std::size_t>(id)].params = params;
    ApplyParams(id);
}

bool NavCrowd::CalculatePath(NavAgentId id, const glm::vec3& target, NavPath& out) const {
    out.Clear();
    if (!isValid(id)) return false;
    const dtCrowdAgent* ag = _detour->crowd->getAgent(id);
    // Only a walking agent has a corridor to start from; one off the mesh or crossing an off-mesh
    // link is refused.
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    // Searches from the corridor's first polygon with the agent's own filter, so that SetPath,
    // called right after, finds the path starting where the agent stands.
    return _detour->mesh->FindPath(ag->corridor.getFirstPoly(), ToVec(ag->npos), target,
                                   *_detour->crowd->getFilter(ag->params.queryFilterType), out);
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& target) {
    // A failed search returns before anything is changed, so the agent keeps walking its present
    // path.
    if (!CalculatePath(id, target, _scratch)) return false;
    return SetPath(id, _scratch);
}

bool NavCrowd::SetPath(NavAgentId id, const NavPath& path) {
    if (!isValid(id) || path.status() == NavPathStatus::Invalid || path._polygons.empty()) return false;
    dtCrowdAgent* ag = _detour->crowd->getEditableAgent(id);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    AgentState& s = _agents[static_cast<std::size_t>(id)];
    const glm::vec3 end = path._corners.back();
    const dtPolyRef endRef = path._polygons.back();

    // The corridor can be taken over only if the path starts on the agent's current polygon. If
    // the agent has moved on since the search, the crowd is asked to find its own way to the same
    // end, and pathPending reads true meanwhile.
    if (path._polygons.front() == ag->corridor.getFirstPoly()) {
        // Hand the corridor over as it is. A corridor longer than the crowd keeps is cut; the
        // crowd searches on towards the real end when the agent nears the cut.
        const int count = std::min(static_cast<int>(path._polygons.size()), CorridorPolygons);
        glm::vec3 corridorEnd = end;
        if (count < static_cast<int>(path._polygons.size())) {
            // The end has to lie on the last polygon kept: of 300 polygons 255 are handed over,
            // and the corridor ends at the point of the 255th closest to the real end. The target
            // fields below still name the real one.
            _detour->mesh->query->closestPointOnPoly(path._polygons[static_cast<std::size_t>(count - 1)], &end.x,
                                                     &corridorEnd.x, nullptr);
        }
        ag->corridor.setCorridor(&corridorEnd.x, path._polygons.data(), count);
        ag->partial = path.status() == NavPathStatus::Partial;
        ag->targetRef = endRef;
        dtVcopy(ag->targetPos, &end.x);
        // Marks the target as already searched, so the crowd follows this corridor without
        // queueing a search of its own.
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.f;
    } else if (!_detour->crowd->requestMoveTarget(id, endRef, &end.x)) {
        return false;
    }
    s.hasPath = true;
    // Holds off the braking in Update until Refresh has measured the corners of the new path.
    s.endInSight = false;
    s.status = path.status();
    s.destination = end;
    // The path's full length stands in until the next Refresh measures from the agent.
    s.remaining = path.length();
    return true;
}

void NavCrowd::ResetPath(NavAgentId id) {
    if (!isValid(id)) return;
    dtCrowdAgent* ag = _detour->crowd->getEditableAgent(id);
    _detour->crowd->resetMoveTarget(id);
    // Shrinks the corridor to the polygon underfoot; an agent that is not walking has none to
    // keep.
    if (ag->state == DT_CROWDAGENT_STATE_WALKING) ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    // Drops the corners of the old path, which would otherwise still be there to be measured.
    ag->ncorners = 0;
    AgentState& s = _agents[static_cast<std::size_t>(id)];
    s.hasPath = false;
    s.endInSight = false;
    s.status = NavPathStatus::Invalid;
    s.remaining = 0.f;
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    if (!isValid(id)) return;
    // Path, status and destination are untouched, so clearing the flag lets the agent walk on to
    // the same end.
    _agents[static_cast<std::size_t>(id)].stopped = stopped;
    ApplyParams(id);
}

bool NavCrowd::isStopped(NavAgentId id) const { return isValid(id) && _agents[static_cast<std::size_t>(id)].stopped; }

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    if (!isValid(id)) return false;
    dtCrowdAgent* ag = _detour->crowd->getEditableAgent(id);
    const glm::vec3 box(NavMesh::EndSearchRadius, 2.f * NavMesh::EndSearchRadius, NavMesh::EndSearchRadius);
    glm::vec3 nearest;
    const dtPolyRef ref =
        _detour->mesh->Nearest(position, box, *_detour->crowd->getFilter(ag->params.queryFilterType), nearest);
    // Nothing has been changed yet, so a refused warp leaves the agent and its path as they were.
    if (!ref) return false;
    // What dtCrowd::addAgent does to a fresh agent, keeping the slot and its parameters.
    _detour->crowd->resetMoveTarget(id);
    ag->corridor.reset(ref, &nearest.x);
    // Walls and neighbours remembered from the old place must not push the agent at the new one.
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.f;
    ag->targetReplanTime = 0.f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0.f;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, &nearest.x);
    // Also brings back an agent that was added off the mesh, which could not take a path until
    // now.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    AgentState& s = _agents[static_cast<std::size_t>(id)];
    // Settings, the stopped flag and the stored destination survive; only the path is gone.
    s.hasPath = false;
    s.endInSight = false;
    s.status = NavPathStatus::Invalid;
    s.remaining = 0.f;
    return true;
}

glm::vec3 NavCrowd::position(NavAgentId id) const {
    return isValid(id) ? ToVec(_detour->crowd->getAgent(id)->npos) : glm::vec3(0.f);
}
glm::vec3 NavCrowd::velocity(NavAgentId id) const {
    return isValid(id) ? ToVec(_detour->crowd->getAgent(id)->vel) : glm::vec3(0.f);
}
glm::vec3 NavCrowd::desiredVelocity(NavAgentId id) const {
    // This is the velocity after avoidance, before acceleration limits and collisions shape the
    // actual one.
    return isValid(id) ? ToVec(_detour->crowd->getAgent(id)->nvel) : glm::vec3(0.f);
}
glm::vec3 NavCrowd::destination(NavAgentId id) const {
    return isValid(id) ? _agents[static_cast<std::size_t>(id)].destination : glm::vec3(0.f);
}
float NavCrowd::remainingDistance(NavAgentId id) const {
    return isValid(id) ? _agents[static_cast<std::size_t>(id)].remaining : 0.f;
}
bool NavCrowd::hasPath(NavAgentId id) const { return isValid(id) && _agents[static_cast<std::size_t>(id)].hasPath; }
NavPathStatus NavCrowd::pathStatus(NavAgentId id) const {
    return isValid(id) ? _agents[static_cast<std::size_t>(id)].status : NavPathStatus::Invalid;
}
bool NavCrowd::pathPending(NavAgentId id) const {
    if (!isValid(id)) return false;
    const unsigned char t = _detour->crowd->getAgent(id)->targetState;
    // A due replan counts too: the agent may still walk its old corridor, but a new search is
    // about to replace it.
    return t == DT_CROWDAGENT_TARGET_REQUESTING || t == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           t == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH || _detour->crowd->getAgent(id)->targetReplan;
}
bool NavCrowd::isOnNavMesh(NavAgentId id) const {
    return isValid(id) && _detour->crowd->getAgent(id)->state == DT_CROWDAGENT_STATE_WALKING;
}

// Brings the AgentState up to date after a crowd step. Agents without a path are skipped, so their
// last status and distance stay readable.
void NavCrowd::Refresh(NavAgentId id) {
    AgentState& s = _agents[static_cast<std::size_t>(id)];
    dtCrowdAgent* ag = _detour->crowd->getEditableAgent(id);
    if (!s.hasPath) return;
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_VALID: break;
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_FAILED:
            // The crowd gave up: the target left the mesh or the background search failed.
            s.hasPath = false;
            s.endInSight = false;
            s.status = NavPathStatus::Invalid;
            return;
        default:  // still searching
            // No corridor leads to the target yet, so the straight line serves as an estimate, and
            // braking is off.
            s.remaining = glm::distance(ToVec(ag->npos), s.destination);
            s.endInSight = false;
            return;
    }
    if (ag->partial) s.status = NavPathStatus::Partial;

    // Sums the way from the agent through the corners Detour has found. It keeps only the next
    // few, so the rest is taken as a straight line: corners 2 and 3 apart with 5 more to the
    // target give 10, and a winding rest is underestimated.
    float d = 0.f;
    const float* prev = ag->npos;
    for (int k = 0; k < ag->ncorners; ++k) {
        const float* corner = &ag->cornerVerts[static_cast<std::ptrdiff_t>(k) * 3];
        d += dtVdist(prev, corner);
        prev = corner;
    }
    // Corners closer than a centimetre are pruned, so an agent standing on its end sees none.
    s.endInSight = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!s.endInSight) d += dtVdist(prev, ag->targetPos);
    s.remaining = d;

    // Braking lets the speed fall towards zero at the stopping distance, so the tolerance keeps
    // arrival from being put off by a last sliver. The status is kept, unlike on failure, so a
    // finished path can be told from a lost one.
    if (s.endInSight && d <= s.params.stoppingDistance + ArrivalTolerance) {
        _detour->crowd->resetMoveTarget(id);
        s.hasPath = false;
        s.endInSight = false;
    }
}

void NavCrowd::Update(float dt) {
    // Written this way round so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.f)) return;
    dtCrowd& crowd = *_detour->crowd;

    // Brake towards the stopping distance: the highest speed from which the agent can still
    // halt there at its acceleration. DetourCrowd alone only slows in the last two radii.
    // Avoidance samples velocities for agents that want to move; one standing still wants
    // none, and in a horde most stand, so it is switched off for them (collisions still push).
    for (int id = 0; id < _maxAgents; ++id) {
        const AgentState& s = _agents[static_cast<std::size_t>(id)];
        if (!s.used) continue;
        dtCrowdAgentParams& p = crowd.getEditableAgent(id)->params;
        const bool moving = s.hasPath && !s.stopped;
        if (moving && s.params.avoidance != NavAvoidance::None) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        } else {
            p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        }
        // ApplyParams has already set the top speed to zero; going on would overwrite it and set
        // the agent moving.
        if (s.stopped) continue;
        float speed = s.params.speed;
        if (s.hasPath && s.endInSight) {
            const float room = std::max(0.f, s.remaining - s.params.stoppingDistance);
            // From v² = 2·a·d: with acceleration 8 and 1 unit of room the limit is 4 units per
            // second, with 0.25 left it is 2, and at the stopping distance 0. It only applies once
            // the end is in sight, as the distance is an estimate before that.
            speed = std::min(speed, std::sqrt(2.f * s.params.acceleration * room));
        }
        p.maxSpeed = speed;
    }

    crowd.update(dt, nullptr);

    for (int id = 0; id < _maxAgents; ++id) {
        // Must follow the step, since it reads the corners and target state the step has just
        // written; the next Update brakes by the result.
        if (_agents[static_cast<std::size_t>(id)].used) Refresh(id);
    }
}

}  // namespace horde
