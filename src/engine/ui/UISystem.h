#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace horde {

class Button;
class Canvas;
class Component;
class DropDown;
class Graphic;
class SceneObject;

/// What kind of widget a touch target is.
enum class TouchKind { Button, Text, Slider, DropDown, Option };

/// A widget that a press could reach now, with its drawn rectangle and the larger area a finger
/// may press it in, both in screen pixels.
struct TouchTarget {
    Component* widget = nullptr;
    TouchKind kind = TouchKind::Button;
    RectTransform::Rect drawn;
    RectTransform::Rect area;
    int order = 0;    // drawing order: a larger number is drawn later, on top
    int option = -1;  // for an option of an open drop-down list, its index
};

/// Routes presses to the UI: the topmost graphic under the pointer that catches it wins, and a
/// release over the same button clicks it. Extra fingers on a touch screen (those that do not
/// drive the pointer) press buttons too, so one thumb can steer while the other taps. An open
/// drop-down list takes the next press whatever lies under it, and Back closes it without the
/// press reaching the game. Runs at the input stage, before any Update.
///
/// A widget drawn smaller than a fingertip still takes a press anywhere in its touch area (see
/// TouchLayout): a press that lands on no widget's drawing, on nothing drawn over the widget,
/// goes to the widget whose touch area holds it. This holds for every button, text field,
/// slider and drop-down on screen, however a layout builds them.
class UISystem : public EngineService {
public:
    /// A fingertip, in points (CSS pixels in a browser): touch areas are at least this big each
    /// way where the neighbours leave room.
    float touchSizePoints = 44.f;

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
    /// Every widget that a press could reach now (pressable, and not covered where it is drawn),
    /// with its touch area, in drawing order. Worked out once a frame, when first asked.
    const std::vector<TouchTarget>& TouchTargets() const;
    /// The widget whose touch area takes a press at `screenPoint` beyond what is drawn: nothing
    /// drawn over the widget there, and the nearest drawn widget when areas meet. Null when the
    /// point is in no touch area.
    const TouchTarget* TouchTargetAt(glm::vec2 screenPoint) const;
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
    /// The button a press at `screenPoint` goes to, drawn or by its touch area.
    Button* ButtonAt(glm::vec2 screenPoint) const;
    /// Like HitTest, and the drawing order of what it found.
    const Graphic* HitTestOrdered(glm::vec2 screenPoint, int& order) const;
    /// Shows a button as held while the pointer or any finger holds it.
    void RefreshPressed(Button* button);

    Ref<Button> _pressedButton;
    std::vector<FingerPress> _fingerPresses;
    Ref<DropDown> _openDropDown;
    std::vector<Canvas*> _canvases;
    bool _overUI = false;
    bool _listTookPress = false;  // this frame's press went to an open drop-down list
    // The touch targets of one frame, kept with their buffers so that asking again costs nothing.
    mutable std::vector<TouchTarget> _targets;
    mutable std::vector<RectTransform::Rect> _drawn;
    mutable std::vector<RectTransform::Rect> _areas;
    mutable std::vector<Canvas*> _shown;
    mutable std::int64_t _targetsFrame = -1;
};

}  // namespace horde
