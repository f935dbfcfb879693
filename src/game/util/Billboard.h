#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class Camera;
class Engine;
class RectTransform;

/// Keeps a piece of screen-space UI over a point of the world, as if it hung there facing the
/// camera: each frame, after everything has moved, the object's world position is projected
/// through the camera that draws the screen and `_rtTarget` (a rectangle on a canvas) is placed
/// with its bottom centre on that point. It hides the rectangle's object while the point is
/// behind the camera or farther than `maxDistance`. Name and health bars over units use it, and
/// their text stays as sharp as the rest of the UI.
class Billboard : public Component {
public:
    void LateUpdate() override;

    Ref<RectTransform> _rtTarget;
    /// Canvas units of the rectangle.
    glm::vec2 size{140.f, 40.f};
    /// World units from the camera beyond which the rectangle is hidden.
    float maxDistance = 45.f;

    /// The screen point (pixels, y down) of `world` seen by `camera` on a screen of `screen`
    /// pixels, and false when it lies behind the camera.
    static bool Project(const Camera& camera, glm::vec2 screen, const glm::vec3& world, glm::vec2& pixel);
    /// The camera that draws the screen: an active perspective camera without a render target,
    /// the one drawn last when there are several; null when there is none. It walks the scene,
    /// so callers keep the answer while that camera stays on.
    static Camera* FindScreenCamera(Engine& engine);

private:
    Camera* ScreenCamera();

    Ref<Camera> _camera;
};

}  // namespace horde
