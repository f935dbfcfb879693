/*
 * Keeps two template placements and one current pair, and derives the camera pose from them.
 * RegisterInitCamPos records the placements once and picks the pair for the current mode;
 * PlaceForHorde calls it first, then moves that mode's camera out from the pair by whole steps.
 * FollowBehind turns the chase camera's root and not the camera, so swing and distance do not
 * overwrite each other. It needs RememberBackCameraRoot to have run, and does nothing without a
 * root.
 */
#include "game/creatures/PlayerCameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/creatures/Direction.h"
#include "game/creatures/UnitWorld.h"
#include "game/data/Constant.h"
#include "game/util/TransformFollower.h"

namespace horde {

// Must run while the camera still hangs under its template root: after PutBackCameraUnder has
// moved it, the other parent would be remembered as the root.
void PlayerCameraRig::RememberBackCameraRoot() {
    Transform* back = trfBackCamera();
    Transform* root = back ? back->parent() : nullptr;
    _backCamRoot = root ? &root->sceneObject() : nullptr;
}

void PlayerCameraRig::PutBackCameraUnder(SceneObject* parent) {
    Transform* back = trfBackCamera();
    if (!back || !parent || back->parent() == &parent->transform()) return;
    // The camera keeps its place in the world; only what it moves with changes.
    back->SetParent(&parent->transform(), true);
}

void PlayerCameraRig::RegisterInitCamPos() {
    if (!_registeredCamPos) {
        if (Transform* back = trfBackCamera()) {
            _initCameraBackPos = back->localPosition();
            _initCameraBackRot = back->localRotation();
        }
        if (!_topCamera) {
            const UnitWorld* world = UnitWorld::instance();
            SetupTopCamera(world ? world->topCameraContainer() : nullptr);
        }
        if (Camera* top = _topCamera.get()) {
            _initCameraTopPos = top->transform().localPosition();
            _initCameraTopRot = top->transform().localRotation();
        }
        // Set before PlaceForHorde moves a camera, so later steps start from the template
        // placement and do not add up on each other.
        _registeredCamPos = true;
    }
    if (Constant::CameraControlMode == CameraMode::Back) {
        _initCameraPos = _initCameraBackPos;
        _initCameraRot = _initCameraBackRot;
    } else {
        _initCameraPos = _initCameraTopPos;
        _initCameraRot = _initCameraTopRot;
    }
}

void PlayerCameraRig::SetupTopCamera(TransformFollower* topCameraTransformFollower) {
    _topCameraContainer = topCameraTransformFollower;
    _topCamera = topCameraTransformFollower
                     ? topCameraTransformFollower->sceneObject().GetComponentInChildren<Camera>(true)
                     : nullptr;
    // Run here as well, so that a camera just found is active only in Top mode.
    ShowCameraOfMode();
}

void PlayerCameraRig::ShowCameraOfMode() {
    const bool top = Constant::CameraControlMode == CameraMode::Top;
    if (SceneObject* back = _backCamera.get()) back->SetActive(!top);
    if (Camera* camera = _topCamera.get()) camera->sceneObject().SetActive(top);
}

void PlayerCameraRig::PlaceForHorde(int minionCount) {
    RegisterInitCamPos();
    // One step per CameraChangeForceSizeDelta minions, at most CameraMaxStep.
    const int step = std::min(minionCount / Constant::CameraChangeForceSizeDelta, Constant::CameraMaxStep);
    Transform* camera = nullptr;
    float stepLength = 0.f;
    if (Constant::CameraControlMode == CameraMode::Top) {
        camera = _topCamera ? &_topCamera->transform() : nullptr;
        stepLength = Constant::CameraTopStep;
    } else {
        camera = trfBackCamera();
        stepLength = Constant::CameraBackStep;
    }
    if (!camera) return;
    // Out along the camera's own offset; any sideways part of the template offset is dropped.
    const glm::vec3 p = _initCameraPos;
    const float length = glm::length(p);
    // A zero offset has no direction, and dividing by its length would give NaN; the camera then
    // stays at the offset whatever the step.
    const glm::vec3 u = length > 0.f ? p / length : glm::vec3(0.f);
    const float out = static_cast<float>(step) * stepLength;
    // For an offset of (0, 4.4, -8) and an out of 2, the camera goes to about (0, 5.36, -9.75), so
    // its angle to the root is unchanged.
    camera->SetLocalPosition(glm::vec3(0.f, p.y + u.y * out, p.z + u.z * out));
    camera->SetLocalRotation(_initCameraRot);
}

void PlayerCameraRig::CheckShowLinePos(glm::vec3 from) {
    LineRenderer* line = _guideLine.get();
    if (!line) return;
    const UnitWorld* world = UnitWorld::instance();
    if (!Constant::ShowLineToSafeZoneCenter || (world && world->isLastShrink())) {
        line->sceneObject().SetActive(false);
        return;
    }
    line->sceneObject().SetActive(true);
    // Both ends take the line object's own height, which keeps the line level whatever the height
    // of the boss or the goal.
    const float y = line->transform().position().y;
    _linePos[0] = glm::vec3(from.x, y, from.z);
    if (world) {
        const glm::vec3 goal = world->safeZoneGuideTarget();
        _linePos[1] = glm::vec3(goal.x, y, goal.z);
    }
    if (line->positionCount() != 2) line->SetPositionCount(2);
    line->SetPosition(0, _linePos[0]);
    line->SetPosition(1, _linePos[1]);
}

void PlayerCameraRig::FollowBehind(glm::vec3 heading, float dt, bool steering) {
    SceneObject* root = _backCamRoot.get();
    const glm::vec3 goal = Direction::Flat(heading);
    if (!root || goal == glm::vec3(0.f)) return;
    Transform& t = root->transform();
    // The first follow starts from where the root faces, so the view does not jump; the goal
    // itself is the fallback when that has no flat direction.
    if (_viewForward == glm::vec3(0.f)) _viewForward = Direction::Flat(t.forward());
    if (_viewForward == glm::vec3(0.f)) _viewForward = goal;
    // Signed, positive clockwise seen from above; the view closes a share of it that does not
    // depend on the frame rate.
    const float angle = std::atan2(_viewForward.z * goal.x - _viewForward.x * goal.z, glm::dot(_viewForward, goal));
    const float rate = steering ? FollowRateSteering : FollowRateFree;
    // At rate 2, half a second closes 1 - e^-1, about 63%: 90 degrees shrink to about 33, in one
    // frame or in several. A negative dt counts as zero and turns nothing.
    const float share = 1.f - std::exp(-rate * std::max(dt, 0.f));
    _viewForward = Direction::Flat(glm::angleAxis(angle * share, Direction::Up) * _viewForward);
    // The root hangs under the boss, so its world turn is set again every frame.
    t.SetRotation(Direction::LookRotation(_viewForward));
}

}  // namespace horde
