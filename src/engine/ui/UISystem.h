#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace horde {

class Button;
class Canvas;
class Component;
class DropDown;
class Graphic;
class SceneObject;

/// Routes presses to the UI: the topmost graphic under the pointer that catches it wins, and a
/// release over the same button clicks it. Extra fingers on a touch screen (those that do not
/// drive the pointer) press buttons too, so one thumb can steer while the other taps. An open
/// drop-down list takes the next press whatever lies under it, and Back closes it without the
/// press reaching the game. Runs at the input stage, before any Update.
class UISystem : public EngineService {
public:
    void OnStage(FrameStage stage, float dt) override;

    /// The graphic that would catch a press at `screenPoint` (pixels), or null.
    Graphic* HitTest(glm::vec2 screenPoint) const;
    /// The button that a press at `screenPoint` would press now, or null.
    Button* PressableButtonAt(glm::vec2 screenPoint) const;
    /// A press at `screenPoint` lands on `widget`: inside its rectangle, and what catches the
    /// press there is the widget's own branch or a panel it sits on (nothing drawn over it, such
    /// as a modal window's backdrop). A press that an open drop-down list takes reaches no other
    /// widget.
    bool Reaches(const Component& widget, glm::vec2 screenPoint) const;
    /// True when the last press landed on the UI (the game then ignores it for the world).
    bool pointerOverUI() const { return _overUI; }
    /// True when the last press landed on a pressable button.
    bool pointerOverButton() const { return static_cast<bool>(_pressedButton); }

    /// The drop-down whose list is open, which takes the next press and the Back key; null when
    /// none.
    void SetOpenDropDown(DropDown* drop);
    DropDown* openDropDown() const;

    /// The canvases that are active and enabled, in no particular order: each canvas adds itself
    /// as it turns on and leaves as it turns off or goes.
    const std::vector<Canvas*>& trackedCanvases() const { return _canvases; }
    void Track(Canvas& canvas);
    void Untrack(Canvas& canvas);

private:
    struct FingerPress {
        int fingerId;
        Ref<Button> button;
    };
    void HandleFingers();
    /// Shows a button as held while the pointer or any finger holds it.
    void RefreshPressed(Button* button);

    Ref<Button> _pressedButton;
    std::vector<FingerPress> _fingerPresses;
    Ref<DropDown> _openDropDown;
    std::vector<Canvas*> _canvases;
    bool _overUI = false;
    bool _listTookPress = false;  // this frame's press went to an open drop-down list
};

}  // namespace horde
