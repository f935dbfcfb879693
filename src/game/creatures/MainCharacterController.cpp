/*
 * Runs the player's boss frame by frame. Stick or axis input becomes a turn and a drive; the turn
 * rotates a separate "Director" object that carries the steering heading, while the drive moves
 * the boss over the navigation mesh. With no enemy or target the boss takes the director's
 * heading. When the stick is released near an enemy, the nav agent and a turn tween take over
 * instead and the camera stays on the director. `Start` has to create the director first, and the
 * steering, bite and fight code share it together with `_lookTween` and `_targetZombie`.
 */
#include "game/creatures/MainCharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/creatures/Direction.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/RagdollController.h"
#include "game/creatures/UnitAnimParams.h"
#include "game/creatures/UnitWorld.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/CreatureData.h"
#include "game/data/DataManager.h"
#include "game/util/TransformFollower.h"

namespace horde {

namespace {
// A step is looked up on the mesh at least this far around its target, so that slow steps of a
// frame still find the mesh under a boss that stands a little off its polygons.
constexpr float MinStepSearchRadius = 0.3f;
// The look-at turns take this many seconds per degree: a half turn in 0.5 s before a bite and in
// 1 s before a blow.
constexpr float BiteTurnDegreesPerSecond = 360.f;
constexpr float AttackTurnDegreesPerSecond = 180.f;
// Joystick angles strictly between these walk forward (or back): the pure sideways sectors
// around 0 and 180 degrees turn on the spot.
constexpr float WalkSectorFrom = 10.f;
constexpr float WalkSectorTo = 170.f;
// The minus sign sends the step against the boss's forward, and walking back covers half the
// distance of walking forward.
constexpr float BackwardDrive = -0.5f;

// The cast gives null when there is no world or its movement controller is no joystick, and the
// input getters then read the plain axes.
Joystick* JoystickOf(const UnitWorld* world) {
    return world ? dynamic_cast<Joystick*>(world->movementController()) : nullptr;
}
}  // namespace

// --- steering ---

float MainCharacterController::JoystickAngle(float horizontal, float vertical) {
    // `atan2` gives -180 to 180 degrees, but the sectors in `SteerBackMode` count from 0 to 360:
    // right is 0, up 90, left 180, down 270. A stick at (0, -1) gives -90 and is shifted to 270.
    float e = glm::degrees(std::atan2(vertical, horizontal));
    if (e < 0.f) e += 360.f;
    return e;
}

// Tank-like steering relative to the heading: the upper half of the stick walks forward, the lower
// half backward. With a `forwardAngle` of 20, an angle of 100 lies within 70 to 110 and walks
// straight on; 45 gives turn (90 - 45) / 90 = 0.5 with drive 1; 0 gives turn 1 with drive 0, a
// turn on the spot.
MainCharacterController::Steering MainCharacterController::SteerBackMode(float e, float forwardAngle) {
    Steering s;
    if (e <= 180.f) {
        s.turn = (e >= 90.f - forwardAngle && e <= 90.f + forwardAngle) ? 0.f : (90.f - e) / 90.f;
        s.drive = (e > WalkSectorFrom && e < WalkSectorTo) ? 1.f : 0.f;
    } else {
        // Mirrored so that stick right still turns clockwise while backing up: 315 gives (315 -
        // 270) / 90 = 0.5 with drive -0.5, and 225 gives turn -0.5.
        s.turn = (e >= 270.f - forwardAngle && e <= 270.f + forwardAngle) ? 0.f : (e - 270.f) / 90.f;
        s.drive = (e > 180.f + WalkSectorFrom && e < 180.f + WalkSectorTo) ? BackwardDrive : 0.f;
    }
    return s;
}

// Walks where the stick points on screen. The turn is a share of the most the heading may turn
// this frame, so it lands on the goal without overshooting: with `maxTurnDegrees` 3, an angle of
// 1.5 gives 0.5, which `SteerAndFight` scales back to 1.5 degrees, while an angle of 90 is clamped
// to 1 and turns the full 3.
MainCharacterController::Steering MainCharacterController::SteerDirect(glm::vec2 stick, glm::vec3 viewForward,
                                                                       glm::vec3 heading, float maxTurnDegrees) {
    Steering s;
    const glm::vec3 up = Direction::Flat(viewForward);
    const glm::vec3 f = Direction::Flat(heading);
    const float strength = std::min(glm::length(stick), 1.f);
    // Without a ground direction for the view or the heading no angle can be measured, so the
    // neutral steering is returned.
    if (strength <= 0.f || up == glm::vec3(0.f) || f == glm::vec3(0.f)) return s;
    // Screen right is up on screen turned a quarter clockwise seen from above.
    const glm::vec3 right(up.z, 0.f, -up.x);
    const glm::vec3 goal = Direction::Flat(stick.x * right + stick.y * up);
    // Signed, positive clockwise seen from above, as the director turns.
    const float angle = glm::degrees(std::atan2(f.z * goal.x - f.x * goal.z, glm::dot(f, goal)));
    // The limit is 0 in a frame with no elapsed time; the test avoids dividing by it and leaves
    // the turn at 0.
    if (maxTurnDegrees > 0.f) s.turn = std::clamp(angle / maxTurnDegrees, -1.f, 1.f);
    // Drive does not wait for the turn, so the boss walks a curve until it faces the goal.
    s.drive = strength;
    return s;
}

// A camera looking straight down has no ground direction, in which case the director's heading
// stands in, and the boss's own forward if there is no director yet.
glm::vec3 MainCharacterController::ViewForward() const {
    if (const Transform* camera = trfBackCamera()) {
        const glm::vec3 f = Direction::Flat(camera->forward());
        if (f != glm::vec3(0.f)) return f;
    }
    const Transform* director = trfDirector();
    return director ? Direction::Flat(director->forward()) : Direction::Flat(transform().forward());
}

// A joystick wins even while it rests at 0; the axis is read only when there is none.
float MainCharacterController::GetHorizontalInput() const {
    if (const Joystick* stick = JoystickOf(UnitWorld::instance())) return stick->Horizontal();
    return Input::GetAxis(HorizontalInputAxis);
}

float MainCharacterController::GetVerticalInput() const {
    if (const Joystick* stick = JoystickOf(UnitWorld::instance())) return stick->Vertical();
    return Input::GetAxis(VerticalInputAxis);
}

// Asked anew at each use, because a locked zombie can die or leave the game between frames.
bool MainCharacterController::targetAvailable() const {
    const ZombieBaseController* target = _targetZombie.get();
    return target && !target->removedFromGame() && target->isAlive();
}

// --- life ---

void MainCharacterController::Start() {
    ZombieBossController::Start();
    if (TransformFollower* sign = _targetSign.get()) {
        sign->SetTarget(nullptr);
        sign->sceneObject().SetActive(false);
        sign->AutoDisableWhenTargetIsNull = true;
        // Moved beside the boss in the hierarchy, so the sign does not inherit the boss's movement
        // and turns while it follows a target.
        sign->transform().SetParent(transform().parent());
    }
    _targetZombie = nullptr;
    RegisterInitCamPos();
    SetupDirectorTransform();
    _steeringMode = DataManager::settingData().steeringMode();
}

void MainCharacterController::OnZombieAppear() {
    const DataManager::Common& common = DataManager::commonData();
    _teamId = common.selectedTeamId;
    SetupModel(common.selectedBossId);
    ZombieBossController::OnZombieAppear();
    Setup(common.selectedBossId);
    // The player's steps place the boss directly through `SetPosition`; the agent is switched on
    // only for the auto-fight in `SteerAndFight`.
    if (NavAgent* agent = _navMeshAgent.get()) agent->SetEnabled(false);
    SetRigidbody();
}

// The director is a sibling of the boss, not a child, so the boss can turn to a target or a human
// without changing the heading the player steers by.
void MainCharacterController::SetupDirectorTransform() {
    SceneObject& director = engine().CreateObject("Director", transform().parent());
    director.transform().SetPosition(transform().position());
    Direction::SetForward(director.transform(), transform().forward());
    _trfDirector = &director;
    _cameras.RememberBackCameraRoot();
}

void MainCharacterController::Update() {
    UnitWorld* world = UnitWorld::instance();
    if (world && world->gameEnded()) return;
    CheckShowLinePos();
    ZombieBossController::Update();
    // Cleared before the steering, so in a frame where a bite keeps `SteerAndFight` from running
    // the camera is told that nobody steered.
    _steeredThisFrame = false;
    if (isAlive() && !isBiting()) SteerAndFight(world);
    if (_steeringMode == SteeringMode::Direct && isAlive()) {
        if (const Transform* director = trfDirector()) {
            _cameras.FollowBehind(director->forward(), Time::deltaTime(), _steeredThisFrame);
        }
    }
}

void MainCharacterController::SteerAndFight(UnitWorld* world) {
    const glm::vec3 position = transform().position();
    if (world) _nearestFoundHuman = world->GetNearestHuman(position, true, nullptr, false);

    // Any non-zero axis is input: the joystick has no dead zone of its own.
    const float v = GetVerticalInput();
    const float h = GetHorizontalInput();
    Steering steer;
    if (v != 0.f || h != 0.f) {
        // The player takes over the heading: a turn still running towards the last target stops.
        _steeredThisFrame = true;
        _lookTween.Kill();
        DisableTargetSign();
        // The agent may still be on from an auto-fight and would move the boss along its own path
        // against the player's steps.
        if (NavAgent* agent = _navMeshAgent.get()) agent->SetEnabled(false);
        const Transform* heading = trfDirector();
        if (Constant::CameraControlMode == CameraMode::Back && _steeringMode == SteeringMode::Direct && heading) {
            steer = SteerDirect(glm::vec2(h, v), ViewForward(), heading->forward(),
                                Constant::MainCharRotateVelocity * Time::deltaTime());
        } else if (Constant::CameraControlMode == CameraMode::Back) {
            steer = SteerBackMode(JoystickAngle(h, v), Constant::ControlForwardAngle);
        } else {
            // In the other camera mode the stick's axes are the world's x and z: the heading jumps
            // straight to that direction, so the turn stays 0, and any deflection walks at full
            // drive.
            if (Transform* director = trfDirector()) Direction::SetForward(*director, glm::vec3(h, 0.f, v));
            steer.drive = 1.f;
        }
    }

    Animator* anim = _animator.get();
    if (anim) {
        // Standing still is the default for each frame; a step that finds the mesh, or the agent's
        // speed in an auto-fight, overwrites the 0 further down.
        anim->SetFloat(UnitAnimParams::CurrentVelocity, 0.f);
        anim->SetFloat(UnitAnimParams::AnimSpeedMove, 1.f);
    }

    _nearestEnemyZombie = world ? world->GetNearestZombie(position, _teamId, true) : nullptr;
    ZombieBaseController* enemy = _nearestEnemyZombie.get();
    const bool enemyInRange = enemy && glm::distance(enemy->transform().position(), position) <= AttackRange;
    if (!enemyInRange) _nearestEnemyZombie = nullptr;

    const float dt = Time::deltaTime();
    Transform* director = trfDirector();
    // The heading is held while an enemy is in reach, though the drive below still moves the boss.
    if (!enemyInRange && steer.turn != 0.f && director) {
        // A positive turn about y swings forward towards +x: clockwise seen from above.
        const float degrees = steer.turn * dt * Constant::MainCharRotateVelocity;
        director->SetRotation(glm::angleAxis(glm::radians(degrees), Direction::Up) * director->rotation());
    }
    if (steer.drive != 0.f) {
        const float step = (_data ? _data->moveSpeed : 0.f) * dt;
        if (anim) anim->SetFloat(UnitAnimParams::AnimSpeedMove, std::abs(steer.drive));
        // The step follows the boss's present forward; the heading turned above is copied to the
        // boss only further down and so shapes the next frame's step. With a speed of 5, a frame
        // of 0.02 s and drive -0.5, `step` is 0.1 and the boss moves 0.05 back.
        SetPosition(transform().position() + steer.drive * step * transform().forward(), step);
    }
    if (director) director->SetPosition(transform().position());

    // A target locked earlier keeps the fight going beyond `AttackRange`: the agent pursues it
    // until it is no longer available or the player steers, which drops the lock.
    if (!enemyInRange && !targetAvailable()) {
        _lookTween.Kill();
        if (director) Direction::SetForward(transform(), director->forward());
        Transform* back = trfBackCamera();
        SceneObject* root = _cameras.backCameraRoot();
        // The parent test limits the move back and the height check to the frame in which the
        // camera returns from the director.
        if (back && root && back->parent() != &root->transform()) {
            PutBackCameraUnder(root);
            CheckCameraHeight();
        }
        return;
    }

    if (steer.turn != 0.f || steer.drive != 0.f) {
        // Steering while an enemy stands in reach: keep hitting it without turning to it. The
        // lock was dropped with the input above.
        if (enemyInRange) Attack(targetAvailable() ? _targetZombie.get() : enemy, false);
        return;
    }

    // Auto-fight: the view is held on the steering heading while the boss turns to its target.
    PutBackCameraUnder(_trfDirector.get());
    NavAgent* agent = _navMeshAgent.get();
    if (agent) agent->SetEnabled(true);
    ZombieBaseController* target = _targetZombie.get();
    // With no available target an enemy must be in range, since the other case has returned above,
    // so `enemy` is not null here.
    if (!targetAvailable()) {
        SetTarget(enemy);
        target = enemy;
    }
    if (!target) return;
    SetDestination(target->transform().position());
    Attack(target, true);
    if (anim && agent) {
        anim->SetFloat(UnitAnimParams::CurrentVelocity, glm::length(agent->velocity()));
    }
}

// Moves the boss only to a point found on the mesh. If none lies within the radius the boss stays
// put, and `CurrentVelocity` keeps the 0 set earlier in the frame, so it does not walk on the
// spot.
void MainCharacterController::SetPosition(glm::vec3 targetPos, float checkRadius) {
    const NavWorld* nav = engine().FindService<NavWorld>();
    const NavMesh* mesh = nav ? nav->mesh() : nullptr;
    if (!mesh) return;
    const std::optional<NavHit> hit = mesh->SamplePosition(targetPos, std::max(checkRadius, MinStepSearchRadius));
    if (!hit) return;
    transform().SetPosition(hit->position);
    if (Animator* anim = _animator.get()) {
        anim->SetFloat(UnitAnimParams::CurrentVelocity, _data ? _data->moveSpeed : 0.f);
    }
    if (TransformFollower* top = _cameras.topCameraContainer()) top->UpdatePosition();
}

// --- fighting ---

void MainCharacterController::ArrangeThePoseForBiting(glm::vec3 directionToTarget, HumanController* humanTarget) {
    if (!humanTarget) return;
    const glm::vec3 f = Direction::Flat(directionToTarget);
    if (f == glm::vec3(0.f)) return;
    // Done before the turn begins, so the view does not swing round with the boss; `OnBiteEnd`
    // puts the camera back.
    PutBackCameraUnder(_trfDirector.get());
    const float a = Direction::AngleBetween(transform().forward(), f);
    // The human is brought to the boss (not the other way round), face to face at one unit.
    humanTarget->transform().SetPosition(transform().position() + f);
    Direction::SetForward(humanTarget->transform(), -f);
    // The angle sets the duration, so the turning speed is constant: 90 degrees take 90 / 360 =
    // 0.25 s.
    TurnTowards(f, a / BiteTurnDegreesPerSecond);
    if (Transform* director = trfDirector()) director->SetPosition(transform().position());
}

void MainCharacterController::ArrangeThePoseForAttacking(glm::vec3 directionToTarget) {
    const glm::vec3 f = Direction::Flat(directionToTarget);
    if (f == glm::vec3(0.f)) return;
    TurnTowards(f, Direction::AngleBetween(transform().forward(), f) / AttackTurnDegreesPerSecond);
}

// The previous turn is ended first, as two tweens would both write the rotation. The lambdas hold
// a raw pointer to the transform, which is why the tween is tied to this component's lifetime.
void MainCharacterController::TurnTowards(glm::vec3 f, float duration) {
    _lookTween.Kill();
    Transform* t = &transform();
    const glm::quat end = Direction::LookRotation(f, t->up());
    _lookTween = engine()
                     .tweens()
                     .To<glm::quat>(
                         t, [t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); }, end, duration)
                     .SetWatch(lifetime().Watch());
}

void MainCharacterController::OnBiteEnd() {
    // Killed before the heading is restored, or a turn still running would pull the boss back
    // towards the human.
    _lookTween.Kill();
    if (Transform* director = trfDirector()) Direction::SetForward(transform(), director->forward());
    PutBackCameraUnder(_cameras.backCameraRoot());
    CheckCameraHeight();
    ZombieBossController::OnBiteEnd();
}

void MainCharacterController::AddMinion(ZombieMinionController* zombieMinionController) {
    ZombieBossController::AddMinion(zombieMinionController);
    if (zombieMinionController) zombieMinionController->SetRigidbody();
}

void MainCharacterController::ReceiveDamage(const DamageInfo& damage) {
    if (Constant::MainCharInvincible) return;
    const bool wasAlive = isAlive();
    ZombieBossController::ReceiveDamage(damage);
    // Only the hit that takes the boss from alive to dead names the cause; later hits on the body
    // leave it unchanged.
    if (wasAlive && !isAlive()) {
        if (UnitWorld* world = UnitWorld::instance()) {
            world->SetDeathCause(damage.attacker.get(), damage.damageSourceType);
        }
    }
}

void MainCharacterController::OnDie() {
    ZombieBossController::OnDie();
    UnitWorld* world = UnitWorld::instance();
    if (!world) return;
    world->OnPlayerDie();
    RagdollController* ragdoll = _ragdollController.get();
    if (world->killedByType() != DamageSourceType::Exploded || !ragdoll) return;
    // An animator left on would go on posing the bones against the ragdoll.
    if (Animator* anim = _animator.get()) anim->SetEnabled(false);
    Transform* bone = ragdoll->trfBoneRoot();
    // The ragdoll's bones move apart from the boss's own transform, so the camera in use follows
    // the bone root from here on.
    if (Constant::CameraControlMode == CameraMode::Top) {
        if (TransformFollower* top = _cameras.topCameraContainer()) top->SetTarget(bone);
    } else if (SceneObject* back = _trfBackCamera.get()) {
        back->AddComponent<TransformFollower>().SetTarget(bone);
    }
    ragdoll->Activate();
    ragdoll->ApplyExplosionForce(world->crushingAirStrikePos());
}

Routine MainCharacterController::IESelfDestroy(float time) { co_await WaitSeconds{time}; }

void MainCharacterController::BeExplodedAfterDie(glm::vec3 explosionPos) {
    if (RagdollController* ragdoll = _ragdollController.get()) {
        ragdoll->ApplyExplosionForce(explosionPos);
    }
}

void MainCharacterController::MouseDownOnZombie(ZombieBaseController* zombie) { static_cast<void>(zombie); }

void MainCharacterController::SetTarget(ZombieBaseController* zombie) {
    TransformFollower* sign = _targetSign.get();
    // Only a living zombie of another team that is still in the game can be locked; for anything
    // else the sign is hidden and no new lock is set.
    if (!zombie || zombie->removedFromGame() || !zombie->isAlive() || zombie->teamId() == _teamId) {
        if (sign) {
            sign->SetTarget(nullptr);
            sign->sceneObject().SetActive(false);
        }
        return;
    }
    if (sign) {
        sign->SetTarget(&zombie->transform());
        sign->sceneObject().SetActive(true);
    }
    if (MeshRenderer* renderer = _mrTargetSign.get()) {
        if (Material* material = renderer->material()) {
            material->SetColor("_Color", GetTeamColor(zombie->teamId(), true));
        }
    }
    _targetZombie = zombie;
}

// Drops the lock along with the sign, so `targetAvailable` is false for the rest of a steered
// frame.
void MainCharacterController::DisableTargetSign() {
    if (TransformFollower* sign = _targetSign.get()) {
        sign->SetTarget(nullptr);
        sign->sceneObject().SetActive(false);
    }
    _targetZombie = nullptr;
}

// --- cameras and the guide line ---

void MainCharacterController::PutBackCameraUnder(SceneObject* parent) { _cameras.PutBackCameraUnder(parent); }

void MainCharacterController::RegisterInitCamPos() { _cameras.RegisterInitCamPos(); }

void MainCharacterController::SetupTopCamera(TransformFollower* topCameraTransformFollower) {
    _cameras.SetupTopCamera(topCameraTransformFollower);
}

void MainCharacterController::UpdateCameraMode() {
    CheckCameraHeight();
    _cameras.ShowCameraOfMode();
}

void MainCharacterController::CheckCameraHeight() {
    // A dead boss's camera is no longer placed by the size of the horde.
    if (!isAlive()) return;
    _cameras.PlaceForHorde(minionCount());
}

void MainCharacterController::CheckShowLinePos() { _cameras.CheckShowLinePos(transform().position()); }

}  // namespace horde
