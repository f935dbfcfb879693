#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavPath.h"

namespace horde {

class Animator;
class NavGeometry;
class NavMesh;
struct NavBuildSettings;
class TitleUnitController;

/// The lobby background's own walkable ground: a small navigation mesh and a crowd on it. The
/// engine's navigation holds one mesh, the city's, so the lobby keeps its figures apart on
/// this one and steps it itself, after every figure has asked for its path this frame.
class TitleChaseGround : public Component {
public:
    TitleChaseGround();
    ~TitleChaseGround() override;

    /// Replaces the mesh (and empties the crowd). Fails as NavMesh::Build does.
    Status Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    NavMesh* mesh() const { return _mesh.get(); }
    /// Null until a mesh was built.
    NavCrowd* crowd() const { return _crowd.get(); }

    /// Steps the crowd by the scaled frame time and puts every figure where its agent went.
    void LateUpdate() override;

private:
    friend class TitleUnitController;
    void Join(TitleUnitController& unit);
    void Leave(TitleUnitController& unit);

    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    std::vector<TitleUnitController*> _walkers;  // in the crowd now, in joining order
};

/// A figure of the lobby's background chase. The leader walks to a fixed point; followers walk
/// after another figure. When the leader arrives, every figure goes back to where it began.
class TitleUnitController : public Component {
public:
    /// A leader this close to its goal starts the chase over.
    static constexpr float ArriveDistance = 1.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// Adds a listener to this figure's reset (raised by a leader only).
    void RegisterEvent(std::function<void()> resetPositionCallback);
    void ResetPosition();
    void OnTargetResetPosition();

    /// The navigation agent's switch: off takes the figure out of the crowd (it stands still).
    bool agentEnabled() const { return _agentEnabled; }
    void SetAgentEnabled(bool enabled);
    /// In the crowd now: enabled, live and on a built ground.
    bool inCrowd() const { return _agentId != NavNoAgent; }
    glm::vec3 agentVelocity() const;
    const glm::vec3& initPos() const { return _initPos; }
    TitleUnitController* unitTarget() const { return _unitTarget.get(); }

    // --- set by the lobby's layout ---
    Ref<Animator> _animator;
    Ref<TitleChaseGround> _ground;
    Ref<SceneObject> _trfTarget;
    NavAgentParams _agentParams;
    /// Degrees per second at which the figure turns to face where it walks.
    float _angularSpeed = 360.f;

private:
    friend class TitleChaseGround;
    Routine IEResetPosition();
    void JoinIfWanted();
    void LeaveCrowd();
    /// After the crowd stepped: the object takes the agent's place and faces its way.
    void FollowAgent(NavCrowd& crowd, float dt);

    Ref<TitleUnitController> _unitTarget;
    Signal<> _onResetPosition;
    Connection _targetReset;
    std::vector<Connection> _listeners;
    glm::vec3 _initPos{0.f};
    bool _agentEnabled = true;
    bool _resetting = false;  // a reset routine is under way (or was cut off by a disable)
    NavAgentId _agentId = NavNoAgent;
    NavCrowd* _joinedCrowd = nullptr;
    NavPath _path;  // reused every frame
};

}  // namespace horde
