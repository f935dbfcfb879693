/*
 * Runs a looping chase in which each figure paths to its target every frame. Awake decides the
 * role: a figure whose target carries this same component follows it and listens for its reset,
 * and one with another target leads. A leader that arrives starts its own reset and signals its
 * listeners, which run the same routine. The agent's switch ties this together, because Update
 * does nothing while the figure is out of the crowd.
 */
#include "game/lobby/TitleUnitController.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"

namespace horde {

void TitleUnitController::Awake() {
    // The place every reset returns to, so the figure must stand at its start before Awake runs.
    _initPos = transform().position();
    if (!_agent) _agent = sceneObject().GetComponent<NavAgent>();
    SceneObject* target = _trfTarget.get();
    if (TitleUnitController* unit = target ? target->GetComponent<TitleUnitController>() : nullptr) {
        _unitTarget = unit;
        Ref<TitleUnitController> self(this);
        unit->RegisterEvent([self] {
            if (TitleUnitController* u = self.get()) u->OnTargetResetPosition();
        });
    }
}

void TitleUnitController::OnEnable() {
    if (_resetting) {
        // Switched off halfway through a reset: finish it now rather than stand forever.
        _resetting = false;
        transform().SetPosition(_initPos);
        SetAgentEnabled(true);
    }
}

void TitleUnitController::RegisterEvent(std::function<void()> resetPositionCallback) {
    _listeners.push_back(_onResetPosition.Connect(std::move(resetPositionCallback)));
}

void TitleUnitController::SetAgentEnabled(bool enabled) {
    // Remembered even without an agent, so agentEnabled tells the wanted state while inCrowd asks
    // the agent itself.
    _agentEnabled = enabled;
    if (NavAgent* agent = _agent.get()) agent->SetEnabled(enabled);
}

bool TitleUnitController::inCrowd() const {
    const NavAgent* agent = _agent.get();
    return agent && agent->inCrowd();
}

// inCrowd has already ruled out a null agent, so the dereference needs no check of its own.
glm::vec3 TitleUnitController::agentVelocity() const { return inCrowd() ? _agent->velocity() : glm::vec3(0.f); }

void TitleUnitController::Update() {
    if (!inCrowd()) return;
    NavAgent& agent = *_agent;
    if (Animator* animator = _animator.get()) {
        animator->SetFloat("HP", 1.f);
        animator->SetFloat("CurrentVelocity", agent.isStopped() ? 0.f : glm::length(agent.velocity()));
    }
    SceneObject* target = _trfTarget.get();
    if (!target) return;
    const glm::vec3 goal = target->transform().position();
    // Only an invalid path is refused; the agent then keeps the path it had.
    if (agent.CalculatePath(goal, _path) && _path.status() != NavPathStatus::Invalid) agent.SetPath(_path);
    // Leaders only. At a distance of 0.8 the chase restarts, at exactly 1 it does not yet.
    if (!_unitTarget && glm::distance(transform().position(), goal) < ArriveDistance) ResetPosition();
}

void TitleUnitController::ResetPosition() {
    StartRoutine(IEResetPosition());
    if (!_unitTarget) _onResetPosition.Invoke();
}

void TitleUnitController::OnTargetResetPosition() {
    if (_unitTarget) StartRoutine(IEResetPosition());
}

Routine TitleUnitController::IEResetPosition() {
    // Set before the first wait, so OnEnable can tell that a disable cut the routine short and
    // finish the job.
    _resetting = true;
    SetAgentEnabled(false);
    co_await NextFrame{};
    // Out of the crowd, so the object alone carries the position the agent rejoins at.
    transform().SetPosition(_initPos);
    co_await NextFrame{};
    _resetting = false;
    SetAgentEnabled(true);
}

}  // namespace horde
