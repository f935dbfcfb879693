#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPath.h"

namespace horde {

/// How hard an agent works to steer round the others. Each step up samples more velocities;
/// far from the camera nobody sees the difference, so the game lowers it there.
enum class NavAvoidance { None, Low, Medium, Good, High };

struct NavAgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    float speed = 3.5f;            // units per second
    float acceleration = 8.f;      // units per second squared; braking uses it too
    float stoppingDistance = 0.f;  // the agent stops this far from its destination
    NavAreaMask areaMask = NavAllAreas;
    NavAvoidance avoidance = NavAvoidance::High;
};

using NavAgentId = int;
inline constexpr NavAgentId NavNoAgent = -1;

/// Agents that follow paths over one NavMesh, steer round each other and stay on the mesh,
/// built on DetourCrowd. Destinations and explicit paths are searched at once on the caller's
/// side and handed to the agent as its corridor, so a path set this frame is walked this frame.
class NavCrowd {
public:
    static constexpr int DefaultMaxAgents = 320;

    /// `maxAgentRadius` bounds every agent's radius. It sizes the neighbour grid's cells (three
    /// times it), so keep it near the largest radius in use: a coarser grid makes every agent
    /// sift through more candidates each step.
    explicit NavCrowd(NavMesh& mesh, int maxAgents = DefaultMaxAgents, float maxAgentRadius = 1.f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    NavMesh& mesh() const { return _mesh; }
    int maxAgents() const { return _maxAgents; }
    int agentCount() const { return _agentCount; }

    /// Adds an agent at `position`, moved onto the mesh when it lies within reach of it
    /// (`isOnNavMesh` is false otherwise, until a `Warp`). NavNoAgent when the crowd is full.
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    bool isValid(NavAgentId id) const;

    const NavAgentParams& params(NavAgentId id) const;
    void SetParams(NavAgentId id, const NavAgentParams& params);

    /// Searches a path from the agent to `target` over its areas and follows it. False, with the
    /// agent untouched, when there is none; partial paths are taken.
    bool SetDestination(NavAgentId id, const glm::vec3& target);
    /// A path from the agent's own polygon, as SetDestination would take.
    bool CalculatePath(NavAgentId id, const glm::vec3& target, NavPath& out) const;
    /// Follows `path`. A path that starts on the agent's polygon is walked as given; any other
    /// is searched again towards its last corner, in the background (`pathPending`).
    bool SetPath(NavAgentId id, const NavPath& path);
    void ResetPath(NavAgentId id);
    /// A stopped agent brakes and stands but keeps its path, to walk on when resumed.
    void SetStopped(NavAgentId id, bool stopped);
    bool isStopped(NavAgentId id) const;
    /// Moves the agent onto the mesh near `position` at once, dropping its path. False, with
    /// the agent where it was, when no mesh is within reach.
    bool Warp(NavAgentId id, const glm::vec3& position);

    glm::vec3 position(NavAgentId id) const;
    glm::vec3 velocity(NavAgentId id) const;
    /// The velocity the agent wants, after steering round its neighbours.
    glm::vec3 desiredVelocity(NavAgentId id) const;
    glm::vec3 destination(NavAgentId id) const;
    /// Along the path's corners; straight-line past the corners the agent can see yet.
    float remainingDistance(NavAgentId id) const;
    bool hasPath(NavAgentId id) const;
    bool pathPending(NavAgentId id) const;
    NavPathStatus pathStatus(NavAgentId id) const;
    bool isOnNavMesh(NavAgentId id) const;

    /// Steps every agent by `dt` seconds; nothing moves for dt <= 0.
    void Update(float dt);

    /// An agent within this of its stopping distance has arrived.
    static constexpr float ArrivalTolerance = 0.05f;

private:
    struct AgentState {
        NavAgentParams params;
        bool used = false;
        bool stopped = false;
        bool hasPath = false;
        bool endInSight = false;  // the path's end is among the corners seen last step
        NavPathStatus status = NavPathStatus::Invalid;
        glm::vec3 destination{0.f};
        float remaining = 0.f;
    };

    void ApplyParams(NavAgentId id);
    int FilterFor(NavAreaMask mask);
    void Refresh(NavAgentId id);

    NavMesh& _mesh;
    int _maxAgents;
    int _agentCount = 0;
    struct Detour;  // the dtCrowd, kept out of this header
    std::unique_ptr<Detour> _detour;
    std::vector<AgentState> _agents;
    std::vector<NavAreaMask> _filterMasks;  // crowd filter slot i lets these areas through
    NavPath _scratch;
};

}  // namespace horde
