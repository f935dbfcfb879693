/*
 * Ties a scene object to one agent of its layer's crowd. The settings live here and are pushed to
 * the crowd when they change, so they survive leaving and joining again; the path and the motion
 * live in the crowd and are reached through the agent's id. Around each crowd step, FollowObject
 * first carries outside moves of the object to the agent, then MoveObject brings the object to the
 * agent. Both compare with or update `_placed`, which tells the agent's own moves from other
 * people's.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"

namespace horde {

namespace {
// An object moved by less than this since the agent placed it has not been moved by anyone else.
constexpr float MovedEpsilonSq = 1e-6f;
// Slower than this the heading is noise from avoidance and collisions; keep the old one.
constexpr float TurnMinSpeed = 0.1f;
}  // namespace

NavAgent::~NavAgent() {
    // OnDisable clears `_world`, so this only acts for an agent destroyed while still enabled.
    if (_world) _world->Leave(*this);
}

NavCrowd* NavAgent::crowd() const { return _world ? _world->crowd(_layer) : nullptr; }

void NavAgent::SetNavLayer(NavLayer layer) {
    if (layer == _layer) return;
    NavWorld* world = _world;
    // Leave while `_layer` still names the old layer: LeaveCrowd finds its crowd through it, and
    // with the new value it would look in the wrong one.
    if (world) world->Leave(*this);
    _layer = layer;
    if (world) world->Join(*this);
}

void NavAgent::OnEnable() {
    _world = &engine().Service<NavWorld>();
    _world->Join(*this);
    if (!_world->crowd(_layer)) {
        Log::Warning("NavAgent on '" + sceneObject().name() +
                     "' is enabled before any navigation mesh is set; it joins "
                     "the crowd when one is.");
    }
}

void NavAgent::OnDisable() {
    if (_world) _world->Leave(*this);
    _world = nullptr;
}

void NavAgent::JoinCrowd(NavCrowd& crowd) {
    const glm::vec3 at = transform().position();
    _id = crowd.AddAgent(at, _params);
    if (_id == NavNoAgent) {
        Log::Error("NavAgent on '" + sceneObject().name() + "' cannot join the crowd: all " +
                   std::to_string(crowd.maxAgents()) + " places are taken.");
        return;
    }
    // AddAgent starts its slot as not stopped, so a stop asked for earlier has to be passed on
    // again.
    crowd.SetStopped(_id, _stopped);
    // The object counts as already placed here, so the first FollowObject does not take its
    // position for an outside move.
    _placed = at;
    if (!crowd.isOnNavMesh(_id)) {
        Log::Warning("NavAgent on '" + sceneObject().name() + "' is not close enough to the navigation mesh.");
    }
}

void NavAgent::LeaveCrowd() {
    if (NavCrowd* c = crowd(); c && _id != NavNoAgent) c->RemoveAgent(_id);
    // Cleared even when the crowd itself is gone, as the id means nothing outside it.
    _id = NavNoAgent;
}

void NavAgent::FollowObject(NavCrowd& crowd) {
    if (!inCrowd()) return;
    const glm::vec3 now = transform().position();
    const glm::vec3 d = now - _placed;
    // The limit is on the squared distance: 1e-6 is a move of one millimetre, in units of metres.
    if (glm::dot(d, d) <= MovedEpsilonSq) return;
    // Both are read before Warp, which drops the path; the goal is then searched for again from
    // the new place.
    const bool had = crowd.hasPath(_id);
    const glm::vec3 goal = crowd.destination(_id);
    if (crowd.Warp(_id, now) && had) crowd.SetDestination(_id, goal);
    // Stored even when Warp fails, so the same position is not tried again each frame. The agent
    // then keeps its old place, and MoveObject brings the object back to it if it is on the mesh.
    _placed = now;
}

void NavAgent::MoveObject(NavCrowd& crowd, float dt) {
    if (!inCrowd() || !crowd.isOnNavMesh(_id)) return;
    Transform& t = transform();
    t.SetPosition(crowd.position(_id));
    _placed = t.position();  // read back: a parent's transform may round it

    if (!_updateRotation || !(dt > 0.f)) return;
    const glm::vec3 v = crowd.velocity(_id);
    if (v.x * v.x + v.z * v.z < TurnMinSpeed * TurnMinSpeed) return;
    // Yaw 0 faces +z, and a positive yaw turns forward towards +x.
    const glm::vec3 f = t.forward();
    const float current = glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(v.x, v.z));
    // Wrapped to -180..180 so the turn takes the short way: from 170 to -170 degrees the
    // difference is -340, which becomes 20.
    float delta = std::remainder(wanted - current, 360.f);
    const float step = _angularSpeed * dt;
    // At 120 degrees per second and a step of 0.05 s the limit is 6 degrees, so a turn of 20 takes
    // four steps: 6, 6, 6 and 2.
    delta = std::clamp(delta, -step, step);
    // Built from the yaw alone, so any pitch or roll the object had is replaced.
    t.SetRotation(glm::angleAxis(glm::radians(current + delta), glm::vec3(0.f, 1.f, 0.f)));
}

void NavAgent::PushParams() {
    // Outside the crowd nothing is pushed; JoinCrowd hands over `_params` as a whole later.
    if (NavCrowd* c = crowd(); c && inCrowd()) c->SetParams(_id, _params);
}

void NavAgent::SetSpeed(float unitsPerSecond) {
    _params.speed = std::max(0.f, unitsPerSecond);
    PushParams();
}
void NavAgent::SetAcceleration(float unitsPerSecondSquared) {
    _params.acceleration = std::max(0.f, unitsPerSecondSquared);
    PushParams();
}
void NavAgent::SetStoppingDistance(float distance) {
    _params.stoppingDistance = std::max(0.f, distance);
    PushParams();
}
void NavAgent::SetRadius(float radius) {
    // Kept above zero, unlike speed or stopping distance, because the crowd's query ranges are
    // multiples of the radius.
    _params.radius = std::max(0.01f, radius);
    PushParams();
}
void NavAgent::SetHeight(float height) {
    _params.height = std::max(0.01f, height);
    PushParams();
}
void NavAgent::SetAreaMask(NavAreaMask mask) {
    _params.areaMask = mask;
    PushParams();
}
void NavAgent::SetAvoidance(NavAvoidance quality) {
    _params.avoidance = quality;
    PushParams();
}

void NavAgent::SetStopped(bool stopped) {
    _stopped = stopped;
    if (NavCrowd* c = crowd(); c && inCrowd()) c->SetStopped(_id, stopped);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    NavCrowd* c = crowd();
    if (!c || !inCrowd()) {
        Log::Warning("SetDestination refused: the NavAgent on '" + sceneObject().name() +
                     (_world ? "' is not on the navigation mesh." : "' is disabled."));
        return false;
    }
    return c->SetDestination(_id, target);
}

bool NavAgent::CalculatePath(const glm::vec3& target, NavPath& path) const {
    NavCrowd* c = crowd();
    if (!c || !inCrowd()) {
        // Cleared on refusal too, so the caller is not left with the result of an earlier search.
        path.Clear();
        return false;
    }
    return c->CalculatePath(_id, target, path);
}

bool NavAgent::SetPath(const NavPath& path) {
    NavCrowd* c = crowd();
    if (!c || !inCrowd()) {
        Log::Warning("SetPath refused: the NavAgent on '" + sceneObject().name() +
                     (_world ? "' is not on the navigation mesh." : "' is disabled."));
        return false;
    }
    return c->SetPath(_id, path);
}

void NavAgent::ResetPath() {
    if (NavCrowd* c = crowd(); c && inCrowd()) c->ResetPath(_id);
}

bool NavAgent::Warp(const glm::vec3& position) {
    NavCrowd* c = crowd();
    if (!c || !inCrowd()) {
        Log::Warning("Warp refused: the NavAgent on '" + sceneObject().name() + "' is disabled.");
        return false;
    }
    if (!c->Warp(_id, position)) return false;
    // The object goes to the point the crowd snapped to, not to the one asked for. Reading the
    // position back into `_placed` keeps FollowObject from seeing an outside move and warping
    // again, which would drop a path set in between and search anew.
    transform().SetPosition(c->position(_id));
    _placed = transform().position();
    return true;
}

bool NavAgent::isOnNavMesh() const {
    NavCrowd* c = crowd();
    return c && inCrowd() && c->isOnNavMesh(_id);
}
bool NavAgent::hasPath() const {
    NavCrowd* c = crowd();
    return c && inCrowd() && c->hasPath(_id);
}
bool NavAgent::pathPending() const {
    NavCrowd* c = crowd();
    return c && inCrowd() && c->pathPending(_id);
}
NavPathStatus NavAgent::pathStatus() const {
    NavCrowd* c = crowd();
    return c && inCrowd() ? c->pathStatus(_id) : NavPathStatus::Invalid;
}
glm::vec3 NavAgent::destination() const {
    NavCrowd* c = crowd();
    return c && inCrowd() ? c->destination(_id) : transform().position();
}
glm::vec3 NavAgent::velocity() const {
    NavCrowd* c = crowd();
    return c && inCrowd() ? c->velocity(_id) : glm::vec3(0.f);
}
glm::vec3 NavAgent::desiredVelocity() const {
    NavCrowd* c = crowd();
    return c && inCrowd() ? c->desiredVelocity(_id) : glm::vec3(0.f);
}
glm::vec3 NavAgent::nextPosition() const {
    NavCrowd* c = crowd();
    return c && inCrowd() ? c->position(_id) : transform().position();
}
float NavAgent::remainingDistance() const {
    NavCrowd* c = crowd();
    // Zero outside the crowd as well, so a zero alone does not mean that the agent arrived.
    return c && inCrowd() ? c->remainingDistance(_id) : 0.f;
}

}  // namespace horde
