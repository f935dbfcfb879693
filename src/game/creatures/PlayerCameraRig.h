#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Camera;
class LineRenderer;
class Transform;
class TransformFollower;

/// The player's view of the match: a chase camera behind the boss (the mode every run plays in)
/// and a top camera carried by the match's follower, both pulled back in steps as the horde
/// grows, and the guide line on the ground to the centre of the safe circle. The boss owns one
/// and reads its chase camera and guide line from the fields its template fills.
class PlayerCameraRig {
public:
    /// Where the chase camera sits under its root: behind and above the boss.
    static constexpr glm::vec3 ChaseCameraOffset{0.f, 4.4f, -8.f};

    PlayerCameraRig(const Ref<SceneObject>& backCamera, const Ref<LineRenderer>& guideLine)
        : _backCamera(backCamera), _guideLine(guideLine) {}
    PlayerCameraRig(const PlayerCameraRig&) = delete;
    PlayerCameraRig& operator=(const PlayerCameraRig&) = delete;

    Transform* trfBackCamera() const { return _backCamera ? &_backCamera->transform() : nullptr; }
    /// The chase camera's parent in the template: a root that moves and turns with the boss.
    SceneObject* backCameraRoot() const { return _backCamRoot.get(); }
    Camera* topCamera() const { return _topCamera.get(); }
    TransformFollower* topCameraContainer() const { return _topCameraContainer.get(); }
    const std::array<glm::vec3, 2>& linePos() const { return _linePos; }

    /// Takes the chase camera's present parent as the root it goes back under.
    void RememberBackCameraRoot();
    /// The chase camera's parent: the director while the view is held, else its root.
    void PutBackCameraUnder(SceneObject* parent);
    /// Records the cameras' template placements once, then takes those of the current mode.
    void RegisterInitCamPos();
    void SetupTopCamera(TransformFollower* topCameraTransformFollower);
    /// Shows the camera of Constant::CameraControlMode and hides the other.
    void ShowCameraOfMode();
    /// Places the camera of the current mode for a horde of `minionCount`.
    void PlaceForHorde(int minionCount);
    /// Runs the guide line from `from` to the next safe circle, or hides it for the last one.
    void CheckShowLinePos(glm::vec3 from);
    /// Direct steering's view: swings the chase camera's root round behind `heading` a share of
    /// the way each frame instead of turning rigidly with the boss. Slowly while the player
    /// steers, so a held stick keeps meaning what it meant on screen; faster once let go.
    void FollowBehind(glm::vec3 heading, float dt, bool steering);

    /// Shares of the remaining angle the view closes per second (as a rate of decay).
    static constexpr float FollowRateSteering = 0.6f;
    static constexpr float FollowRateFree = 2.f;

private:
    const Ref<SceneObject>& _backCamera;
    const Ref<LineRenderer>& _guideLine;
    Ref<TransformFollower> _topCameraContainer;
    Ref<Camera> _topCamera;
    Ref<SceneObject> _backCamRoot;
    glm::vec3 _initCameraBackPos{0.f};
    glm::vec3 _initCameraTopPos{0.f};
    glm::vec3 _initCameraPos{0.f};
    glm::quat _initCameraBackRot{1.f, 0.f, 0.f, 0.f};
    glm::quat _initCameraTopRot{1.f, 0.f, 0.f, 0.f};
    glm::quat _initCameraRot{1.f, 0.f, 0.f, 0.f};
    bool _registeredCamPos = false;
    /// Direct steering's view heading, flat; zero until it first follows.
    glm::vec3 _viewForward{0.f};
    std::array<glm::vec3, 2> _linePos{};
};

}  // namespace horde
