#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "game/creatures/PlayerCameraRig.h"
#include "game/creatures/ZombieBossController.h"
#include "game/data/DataManager.h"

namespace horde {

class Camera;
class LineRenderer;
class MeshRenderer;
class TransformFollower;
class UnitWorld;

/// The player's boss. It is steered with the on-screen joystick by stepping itself over the
/// navigation mesh (its agent stays off while the player steers) and turns through a heading
/// object, the director, which stays at its position. It bites the nearest human that comes
/// within reach on its own, and when the player lets go while an enemy zombie is within
/// AttackRange it locks that enemy with the target sign and lets its agent chase it.
///
/// It also carries the player's cameras and the guide line to the safe circle (`PlayerCameraRig`).
class MainCharacterController : public ZombieBossController {
public:
    static constexpr const char* HorizontalInputAxis = "Horizontal";
    static constexpr const char* VerticalInputAxis = "Vertical";

    /// What the joystick asks of the boss in one frame: `turn` in [-1, 1] of the full turning
    /// rate (positive to the right), `drive` as a share of the walking speed (negative walks
    /// backwards).
    struct Steering {
        float turn = 0.f;
        float drive = 0.f;
    };
    /// Joystick direction in degrees in [0, 360): 0 right, 90 up, 180 left, 270 down.
    static float JoystickAngle(float horizontal, float vertical);
    /// The chase camera's sectors: within `forwardAngle` degrees of straight up (or down) the
    /// boss only walks (or backs away at half speed); sideways it turns on the spot; the
    /// diagonals do both.
    static Steering SteerBackMode(float joystickAngle, float forwardAngle);
    /// Direct steering: the stick's direction as the chase view shows it (`viewForward` is up on
    /// screen) becomes the heading the boss turns to, by at most `maxTurnDegrees` this frame, and
    /// the stick's strength its drive. `turn` is the share of `maxTurnDegrees` to turn, so the
    /// turn ends on the heading instead of swinging past it.
    static Steering SteerDirect(glm::vec2 stick, glm::vec3 viewForward, glm::vec3 heading, float maxTurnDegrees);

    SteeringMode steeringMode() const { return _steeringMode; }
    /// The boss starts with the player's choice from the settings; the autopilot sets Classic.
    void SetSteeringMode(SteeringMode mode) { _steeringMode = mode; }

    Transform* trfBackCamera() const { return _cameras.trfBackCamera(); }
    Camera* topCamera() const { return _cameras.topCamera(); }
    /// The locked enemy is there, still in the game and alive.
    bool targetAvailable() const;
    ZombieBaseController* targetZombie() const { return _targetZombie.get(); }
    Transform* trfDirector() const { return _trfDirector ? &_trfDirector->transform() : nullptr; }
    const std::array<glm::vec3, 2>& linePos() const { return _cameras.linePos(); }

    void Start() override;
    void Update() override;
    void OnZombieAppear() override;
    void OnBiteEnd() override;
    void ArrangeThePoseForBiting(glm::vec3 directionToTarget, HumanController* humanTarget) override;
    void ArrangeThePoseForAttacking(glm::vec3 directionToTarget) override;
    void OnDie() override;
    /// Every minion of the player becomes a kinematic body that the pointer can press.
    void AddMinion(ZombieMinionController* zombieMinionController) override;
    /// Ignored while Constant::MainCharInvincible is set; the killing hit is reported to the
    /// match as the cause of death.
    void ReceiveDamage(const DamageInfo& damage) override;
    /// The player's boss is never destroyed and leaves no giant: it only waits.
    Routine IESelfDestroy(float time) override;

    /// Makes the heading object beside the boss, facing where the boss faces.
    void SetupDirectorTransform();
    void SetupTopCamera(TransformFollower* topCameraTransformFollower);
    /// Applies a change of Constant::CameraControlMode.
    void UpdateCameraMode();
    /// Places the camera of the current mode for the horde's size; nothing once dead. The match
    /// calls it whenever a zombie of the player's team comes or goes.
    virtual void CheckCameraHeight();
    void RegisterInitCamPos();
    /// Runs the guide line from the boss to the next safe circle, or hides it for the last one.
    void CheckShowLinePos();

    float GetVerticalInput() const;
    float GetHorizontalInput() const;
    /// Steps onto the nearest mesh point within max(checkRadius, 0.3) of `targetPos`, or stays.
    void SetPosition(glm::vec3 targetPos, float checkRadius);
    /// A bomb landed by the body after death: the ragdoll (if any) is thrown.
    virtual void BeExplodedAfterDie(glm::vec3 explosionPos);
    /// A press on a zombie: what it should do is not decided yet, so nothing.
    void MouseDownOnZombie(ZombieBaseController* zombie);
    /// Locks `zombie` and shows the sign on it in its team's colour; a missing, removed, dead or
    /// friendly zombie only hides the sign and keeps the old lock.
    void SetTarget(ZombieBaseController* zombie);
    void DisableTargetSign();

    // --- set by the template ---
    /// The guide line; two points.
    Ref<LineRenderer> _safezoneLine;
    /// The chase camera; in the template a child of a root that moves and turns with the boss.
    Ref<SceneObject> _trfBackCamera;
    Ref<TransformFollower> _targetSign;
    Ref<MeshRenderer> _mrTargetSign;

protected:
    /// Input, turning, stepping and fighting of one frame, for a boss that is alive and not biting.
    void SteerAndFight(UnitWorld* world);
    /// Up on screen, flat: the chase camera's forward, else the director's.
    glm::vec3 ViewForward() const;

    /// The chase camera's parent: the director while the view is held, else its root.
    void PutBackCameraUnder(SceneObject* parent);
    /// Turns the boss to face the flat direction `f` over `duration` seconds, replacing a turn
    /// still under way.
    void TurnTowards(glm::vec3 f, float duration);

    Ref<ZombieBaseController> _targetZombie;
    Ref<SceneObject> _trfDirector;
    TweenHandle _lookTween;
    SteeringMode _steeringMode = SteeringMode::Classic;
    /// The stick moved the boss this frame (Direct steering's view follows more slowly then).
    bool _steeredThisFrame = false;
    /// Reads the chase camera and guide line the template puts in the fields above.
    PlayerCameraRig _cameras{_trfBackCamera, _safezoneLine};
};

}  // namespace horde
