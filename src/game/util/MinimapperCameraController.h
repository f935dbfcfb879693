#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Camera;

/// The minimap's top-down orthographic camera: it hovers over a target at a fixed height and
/// zooms in steps.
class MinimapperCameraController : public Component {
public:
    void Start() override;
    void LateUpdate() override;

    void ZoomIn();
    void ZoomOut();
    int currentZoomLevel() const { return _currentZoomLevel; }
    Camera* miniMapCamera() const { return _miniMapCamera.get(); }

    Ref<SceneObject> target;
    /// x and z are added to the target's position; y is the camera's height.
    glm::vec3 offset{0.f};
    bool followRotation = false;
    std::string ZoomInKey;  // empty: no key
    std::string ZoomOutKey;
    int minZoomLevel = 1;
    int maxZoomLevel = 3;
    int startingZoomLevel = 2;
    /// Change of the orthographic size per level, in world units.
    float zoomLevelMagnitute = 15.f;

private:
    Ref<Camera> _miniMapCamera;
    int _currentZoomLevel = 2;
};

}  // namespace horde
