#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace horde {

class Button;
class Canvas;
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

    /// The canvases that are active and enabled, in no particular order: each canvas adds itself
    /// as it turns on and leaves as it turns off or goes.
    const std::vector<Canvas*>& trackedCanvases() const { return _canvases; }
    void Track(Canvas& canvas);
    void Untrack(Canvas& canvas);

private:
    Ref<Button> _pressedButton;
    std::vector<Canvas*> _canvases;
    bool _overUI = false;
};

}  // namespace horde
