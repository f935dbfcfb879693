#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavWorld.h"

namespace horde {

/// Moves its scene object over the navigation mesh as one agent of the engine's crowd (that of
/// its navigation layer, the main one unless set otherwise). While enabled it is in the crowd,
/// placed where the object stands; disabling it takes it out (the path goes with it) and it
/// refuses new destinations until enabled again. Settings may be changed at any time and carry
/// over.
///
/// The object follows the agent at the navigation stage of every frame. Moving the object
/// yourself while the agent is enabled puts the agent there (as Warp would), keeping its
/// destination.
class NavAgent : public Component {
public:
    NavAgent() = default;
    ~NavAgent() override;

    // --- settings ---
    /// The navigation layer walked. Changing it while enabled moves the agent to that layer's
    /// crowd where the object stands, without its path.
    NavLayer navLayer() const { return _layer; }
    void SetNavLayer(NavLayer layer);
    float speed() const { return _params.speed; }
    void SetSpeed(float unitsPerSecond);
    float acceleration() const { return _params.acceleration; }
    void SetAcceleration(float unitsPerSecondSquared);
    /// Degrees per second at which the object turns to face where it walks.
    float angularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float stoppingDistance() const { return _params.stoppingDistance; }
    void SetStoppingDistance(float distance);
    float radius() const { return _params.radius; }
    void SetRadius(float radius);
    float height() const { return _params.height; }
    void SetHeight(float height);
    NavAreaMask areaMask() const { return _params.areaMask; }
    void SetAreaMask(NavAreaMask mask);
    NavAvoidance avoidance() const { return _params.avoidance; }
    void SetAvoidance(NavAvoidance quality);
    /// Turn the object towards its velocity (on by default).
    bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    /// A stopped agent brakes and stands, keeping its path.
    bool isStopped() const { return _stopped; }
    void SetStopped(bool stopped);

    // --- movement ---
    /// Searches a path to `target` and walks it; partial paths are taken. False (with a warning
    /// when disabled) if the agent is not on the mesh or no path leads anywhere near.
    bool SetDestination(const glm::vec3& target);
    /// A path from where the agent stands, over its areas.
    bool CalculatePath(const glm::vec3& target, NavPath& path) const;
    /// Walks `path`; false when it is invalid or the agent is not on the mesh.
    bool SetPath(const NavPath& path);
    void ResetPath();
    /// Moves the agent and its object onto the mesh near `position` at once, dropping the path.
    /// False when disabled or no mesh is within reach.
    bool Warp(const glm::vec3& position);

    // --- state ---
    /// Enabled and holding a place in its layer's crowd (which needs the layer's mesh).
    bool inCrowd() const { return _id != NavNoAgent; }
    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    NavPathStatus pathStatus() const;
    glm::vec3 destination() const;
    glm::vec3 velocity() const;
    glm::vec3 desiredVelocity() const;
    /// Where the agent is in the simulation; the object is brought there each frame.
    glm::vec3 nextPosition() const;
    float remainingDistance() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    NavCrowd* crowd() const;
    void PushParams();
    /// Joins `crowd` at the object's position; called by NavWorld.
    void JoinCrowd(NavCrowd& crowd);
    void LeaveCrowd();
    /// Before the crowd steps: an object moved by someone else takes its agent along.
    void FollowObject(NavCrowd& crowd);
    /// After the crowd steps: the object takes the agent's position and faces its way.
    void MoveObject(NavCrowd& crowd, float dt);

    NavAgentParams _params;
    float _angularSpeed = 120.f;
    bool _updateRotation = true;
    bool _stopped = false;
    NavAgentId _id = NavNoAgent;
    NavLayer _layer = NavWorld::MainLayer;
    NavWorld* _world = nullptr;  // set while enabled
    glm::vec3 _placed{0.f};      // where this agent last put its object
};

}  // namespace horde
