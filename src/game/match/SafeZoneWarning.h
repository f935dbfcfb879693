#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Camera;
class Canvas;
class RectTransform;
class TextLabel;

/// Tells the player when their boss stands outside the safe circle, where it drains: a banner
/// with the way back and the distance to the circle's edge, and a large arrow beside the boss
/// that points towards the circle. Both show only while the match runs and the boss is alive
/// and outside.
class SafeZoneWarning : public Component {
public:
    void LateUpdate() override;

    bool showing() const { return _showing; }
    /// The arrow, one of eight, for a direction on the screen (pixels, y down).
    static const char* ArrowFor(glm::vec2 screenDirection);

    Ref<SceneObject> _objBanner;
    Ref<TextLabel> _lblBannerArrow;
    Ref<TextLabel> _lblDistance;
    Ref<RectTransform> _rtPointer;
    Ref<TextLabel> _lblPointer;
    Ref<Canvas> _canvas;
    /// Canvas units from the boss's middle to the pointer.
    float pointerRadius = 150.f;
    /// World units above the boss's feet the pointer circles round.
    float bodyHeight = 1.2f;

private:
    void SetShown(bool shown);
    Camera* ScreenCamera();

    Ref<Camera> _camera;
    bool _showing = false;
    int _shownMetres = -1;
    const char* _shownArrow = nullptr;
    float _pulse = 0.f;
};

}  // namespace horde
