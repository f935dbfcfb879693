#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/nav/NavPath.h"

namespace horde {

class Animator;
class NavAgent;

/// A figure of the lobby's background chase. The leader walks to a fixed point; followers walk
/// after another figure. When the leader arrives, every figure goes back to where it began.
/// The figure walks with the navigation agent on its object, on the lobby's own navigation layer.
class TitleUnitController : public Component {
public:
    /// A leader this close to its goal starts the chase over.
    static constexpr float ArriveDistance = 1.f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Adds a listener to this figure's reset (raised by a leader only).
    void RegisterEvent(std::function<void()> resetPositionCallback);
    void ResetPosition();
    void OnTargetResetPosition();

    /// The navigation agent's switch: off takes the figure out of the crowd (it stands still).
    bool agentEnabled() const { return _agentEnabled; }
    void SetAgentEnabled(bool enabled);
    /// In the crowd now: the agent is enabled, live and on a layer with a mesh.
    bool inCrowd() const;
    glm::vec3 agentVelocity() const;
    const glm::vec3& initPos() const { return _initPos; }
    TitleUnitController* unitTarget() const { return _unitTarget.get(); }

    // --- set by the lobby's layout ---
    Ref<Animator> _animator;
    /// The agent that walks this figure; Awake takes the one on the object when none is set.
    Ref<NavAgent> _agent;
    Ref<SceneObject> _trfTarget;

private:
    Routine IEResetPosition();

    Ref<TitleUnitController> _unitTarget;
    Signal<> _onResetPosition;
    Connection _targetReset;
    std::vector<Connection> _listeners;
    glm::vec3 _initPos{0.f};
    bool _agentEnabled = true;
    bool _resetting = false;  // a reset routine is under way (or was cut off by a disable)
    NavPath _path;            // reused every frame
};

}  // namespace horde
