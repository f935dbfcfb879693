#include "game/lobby/TitleUnitController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace horde {

namespace {
// Below this speed a figure keeps facing the way it faced.
constexpr float TurnMinSpeed = 0.05f;
}  // namespace

// --- TitleChaseGround ---

TitleChaseGround::TitleChaseGround() = default;

TitleChaseGround::~TitleChaseGround() {
    // Figures that outlive the ground stand where they are, out of a crowd that is gone.
    for (TitleUnitController* walker : _walkers) {
        walker->_agentId = NavNoAgent;
        walker->_joinedCrowd = nullptr;
    }
}

Status TitleChaseGround::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    std::vector<TitleUnitController*> walkers = std::move(_walkers);
    _walkers.clear();
    for (TitleUnitController* walker : walkers) {
        walker->_agentId = NavNoAgent;
        walker->_joinedCrowd = nullptr;
    }
    _crowd.reset();
    auto mesh = std::make_unique<NavMesh>();
    Status built = mesh->Build(geometry, settings);
    if (!built) return built;
    _mesh = std::move(mesh);
    // A handful of figures; the grid is sized for people, not giants.
    constexpr int MaxWalkers = 32;
    _crowd = std::make_unique<NavCrowd>(*_mesh, MaxWalkers, 1.f);
    for (TitleUnitController* walker : walkers) walker->JoinIfWanted();
    return built;
}

void TitleChaseGround::Join(TitleUnitController& unit) { _walkers.push_back(&unit); }

void TitleChaseGround::Leave(TitleUnitController& unit) {
    _walkers.erase(std::remove(_walkers.begin(), _walkers.end(), &unit), _walkers.end());
}

void TitleChaseGround::LateUpdate() {
    NavCrowd* crowd = _crowd.get();
    if (!crowd) return;
    const float dt = engine().time().deltaTime;
    crowd->Update(dt);
    for (TitleUnitController* walker : _walkers) walker->FollowAgent(*crowd, dt);
}

// --- TitleUnitController ---

void TitleUnitController::Awake() {
    _initPos = transform().position();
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
        _agentEnabled = true;
    }
    JoinIfWanted();
}

void TitleUnitController::OnDisable() { LeaveCrowd(); }

void TitleUnitController::OnDestroy() { LeaveCrowd(); }

void TitleUnitController::RegisterEvent(std::function<void()> resetPositionCallback) {
    _listeners.push_back(_onResetPosition.Connect(std::move(resetPositionCallback)));
}

void TitleUnitController::SetAgentEnabled(bool enabled) {
    _agentEnabled = enabled;
    if (enabled)
        JoinIfWanted();
    else
        LeaveCrowd();
}

void TitleUnitController::JoinIfWanted() {
    if (!_agentEnabled || inCrowd() || !isActiveAndEnabled()) return;
    TitleChaseGround* ground = _ground.get();
    NavCrowd* crowd = ground ? ground->crowd() : nullptr;
    if (!crowd) return;
    _agentId = crowd->AddAgent(transform().position(), _agentParams);
    if (_agentId == NavNoAgent) return;
    _joinedCrowd = crowd;
    ground->Join(*this);
}

void TitleUnitController::LeaveCrowd() {
    if (!inCrowd()) return;
    if (TitleChaseGround* ground = _ground.get(); ground && ground->crowd() == _joinedCrowd) {
        _joinedCrowd->RemoveAgent(_agentId);
        ground->Leave(*this);
    }
    _agentId = NavNoAgent;
    _joinedCrowd = nullptr;
}

glm::vec3 TitleUnitController::agentVelocity() const {
    return inCrowd() ? _joinedCrowd->velocity(_agentId) : glm::vec3(0.f);
}

void TitleUnitController::Update() {
    if (!inCrowd()) return;
    NavCrowd& crowd = *_joinedCrowd;
    if (Animator* animator = _animator.get()) {
        animator->SetFloat("HP", 1.f);
        animator->SetFloat("CurrentVelocity", crowd.isStopped(_agentId) ? 0.f : glm::length(crowd.velocity(_agentId)));
    }
    SceneObject* target = _trfTarget.get();
    if (!target) return;
    const glm::vec3 goal = target->transform().position();
    if (crowd.CalculatePath(_agentId, goal, _path) && _path.status() != NavPathStatus::Invalid)
        crowd.SetPath(_agentId, _path);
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
    _resetting = true;
    SetAgentEnabled(false);
    co_await NextFrame{};
    // Out of the crowd, so the object alone carries the position the agent rejoins at.
    transform().SetPosition(_initPos);
    co_await NextFrame{};
    _resetting = false;
    SetAgentEnabled(true);
}

void TitleUnitController::FollowAgent(NavCrowd& crowd, float dt) {
    transform().SetPosition(crowd.position(_agentId));
    const glm::vec3 v = crowd.velocity(_agentId);
    const glm::vec2 flat(v.x, v.z);
    if (glm::length(flat) < TurnMinSpeed) return;
    // Forward is +z, so the heading is measured from +z towards +x.
    const float wanted = glm::degrees(std::atan2(flat.x, flat.y));
    const glm::vec3 f = transform().forward();
    const float current = glm::degrees(std::atan2(f.x, f.z));
    float delta = std::fmod(wanted - current + 540.f, 360.f) - 180.f;
    const float step = _angularSpeed * dt;
    delta = std::clamp(delta, -step, step);
    transform().SetEulerAngles({0.f, current + delta, 0.f});
}

}  // namespace horde
