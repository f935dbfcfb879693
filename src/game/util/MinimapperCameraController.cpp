/*
 * Keeps a camera above its target and turns a whole zoom level into an orthographic size. Start
 * sets the level and the size outright; after that ZoomIn and ZoomOut change both by one step, so
 * the two stay in line as long as the step and limits are left alone.
 */
#include "game/util/MinimapperCameraController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace horde {

void MinimapperCameraController::Start() {
    _miniMapCamera = sceneObject().GetComponent<Camera>();
    if (startingZoomLevel >= minZoomLevel && startingZoomLevel <= maxZoomLevel) {
        _currentZoomLevel = startingZoomLevel;
    } else {
        _currentZoomLevel = static_cast<int>(std::ceil(static_cast<float>(maxZoomLevel - minZoomLevel) * 0.5f));
    }
    if (Camera* camera = _miniMapCamera.get()) {
        // A higher level means a smaller size, and the +1 keeps the top level above zero: with
        // limits 1 to 3 and a step of 15, level 2 gives 30 and level 3 gives 15.
        camera->orthographicSize = zoomLevelMagnitute * static_cast<float>(maxZoomLevel - _currentZoomLevel + 1);
    }
}

void MinimapperCameraController::ZoomIn() {
    if (_currentZoomLevel >= maxZoomLevel) return;
    ++_currentZoomLevel;
    if (Camera* camera = _miniMapCamera.get()) {
        camera->orthographicSize -= zoomLevelMagnitute;
        // A size of exactly zero would make the projection degenerate.
        if (camera->orthographicSize == 0.f) camera->orthographicSize = 0.001f;
    }
}

void MinimapperCameraController::ZoomOut() {
    if (_currentZoomLevel <= minZoomLevel) return;
    --_currentZoomLevel;
    if (Camera* camera = _miniMapCamera.get()) camera->orthographicSize += zoomLevelMagnitute;
}

void MinimapperCameraController::LateUpdate() {
    if (SceneObject* t = target.get()) {
        const glm::vec3 p = t->transform().position();
        transform().SetPosition(glm::vec3(p.x + offset.x, offset.y, p.z + offset.z));
        if (followRotation) {
            // Copies the target's yaw alone, so the camera keeps its own downward pitch.
            const glm::vec3 own = transform().eulerAngles();
            transform().SetEulerAngles(glm::vec3(own.x, t->transform().eulerAngles().y, own.z));
        }
    }
    if (!ZoomInKey.empty() && Input::GetKeyDown(ZoomInKey)) ZoomIn();
    if (!ZoomOutKey.empty() && Input::GetKeyDown(ZoomOutKey)) ZoomOut();
}

}  // namespace horde
