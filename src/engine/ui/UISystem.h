#pragma once

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace horde {

class Button;
class Graphic;
class SceneObject;

/// Routes pointer presses to the UI: the topmost graphic under the pointer that catches it wins,
/// and a release over the same button clicks it. Runs at the input stage, before any Update.
class UISystem : public EngineService {
public:
    void OnStage(FrameStage stage, float dt) override;

    /// The graphic that would catch a press at `screenPoint` (pixels), or null.
    Graphic* HitTest(glm::vec2 screenPoint) const;
    /// True when the last press landed on the UI (the game then ignores it for the world).
    bool pointerOverUI() const { return _overUI; }
    /// True when the last press landed on a pressable button.
    bool pointerOverButton() const { return static_cast<bool>(_pressedButton); }

private:
    Ref<Button> _pressedButton;
    bool _overUI = false;
};

}  // namespace horde
