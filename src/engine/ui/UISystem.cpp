#include "engine/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace horde {

namespace {
struct Hit {
    Graphic* graphic = nullptr;
    int order = 0;
};

void Walk(SceneObject& o, glm::vec2 point, bool groupsAllow, int order, Hit& best, bool& found) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = o.GetComponent<FadingGroup>()) groupsAllow = groupsAllow && g->blocksRaycasts;
    if (groupsAllow) {
        if (auto* graphic = o.GetComponent<Graphic>()) {
            if (graphic->raycastTarget && graphic->isActiveAndEnabled()) {
                if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->screenRect().Contains(point)) {
                    // Later in the walk means drawn later, so on top; ties between canvases go
                    // to the higher sorting order.
                    if (!found || order >= best.order) {
                        best = {graphic, order};
                        found = true;
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        Walk(o.transform().GetChild(i)->sceneObject(), point, groupsAllow, order, best, found);
    }
}

}  // namespace

void UISystem::Track(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UISystem::Untrack(Canvas& canvas) { std::erase(_canvases, &canvas); }

Graphic* UISystem::HitTest(glm::vec2 screenPoint) const {
    Engine& engine = Engine::current();
    std::vector<Canvas*> canvases;
    Canvas::CollectShown(engine, canvases);
    Hit best;
    bool found = false;
    for (Canvas* c : canvases) Walk(c->sceneObject(), screenPoint, true, c->sortingOrder, best, found);
    return best.graphic;
}

Button* UISystem::PressableButtonAt(glm::vec2 screenPoint) const {
    Graphic* hit = HitTest(screenPoint);
    Button* button = hit ? hit->sceneObject().GetComponentInParent<Button>() : nullptr;
    return button && button->IsPressable() ? button : nullptr;
}

bool UISystem::Reaches(const Component& widget, glm::vec2 screenPoint) const {
    const SceneObject& self = widget.sceneObject();
    const RectTransform* rt = self.GetComponent<RectTransform>();
    if (!rt || !rt->screenRect().Contains(screenPoint)) return false;
    if (_listTookPress) return false;
    const Graphic* hit = HitTest(screenPoint);
    if (!hit) return true;
    // The widget's own branch, or the panel it sits on when it has no graphic of its own.
    for (const SceneObject* o = &hit->sceneObject(); o; o = o->parentObject()) {
        if (o == &self) return true;
    }
    for (const SceneObject* o = self.parentObject(); o; o = o->parentObject()) {
        if (o == &hit->sceneObject()) return true;
    }
    return false;
}

void UISystem::SetOpenDropDown(DropDown* drop) { _openDropDown = drop; }

DropDown* UISystem::openDropDown() const {
    DropDown* drop = _openDropDown.get();
    return drop && drop->expanded() && drop->isActiveAndEnabled() ? drop : nullptr;
}

void UISystem::RefreshPressed(Button* button) {
    if (!button) return;
    bool held = _pressedButton.get() == button;
    for (const FingerPress& f : _fingerPresses) held = held || f.button.get() == button;
    button->_pressed = held;
}

void UISystem::HandleFingers() {
    const InputState& input = Engine::current().input();
    for (const Touch& t : input.touches()) {
        if (t.drivesPointer) continue;  // the pointer's own presses are handled as the pointer's
        auto it = std::find_if(_fingerPresses.begin(), _fingerPresses.end(),
                               [&t](const FingerPress& f) { return f.fingerId == t.fingerId; });
        if (t.phase == Touch::Phase::Began && it == _fingerPresses.end()) {
            if (Button* button = PressableButtonAt(t.position)) {
                _fingerPresses.push_back({t.fingerId, button});
                button->_pressed = true;
            }
        } else if (t.phase == Touch::Phase::Ended && it != _fingerPresses.end()) {
            Button* pressed = it->button.get();
            _fingerPresses.erase(it);
            RefreshPressed(pressed);
            if (pressed && PressableButtonAt(t.position) == pressed) pressed->Click();
        }
    }
    // Fingers that went without an end (focus lost) let go of their buttons.
    std::erase_if(_fingerPresses, [&input](const FingerPress& f) {
        return std::none_of(input.touches().begin(), input.touches().end(),
                            [&f](const Touch& t) { return t.fingerId == f.fingerId; });
    });
}

void UISystem::OnStage(FrameStage stage, float) {
    if (stage != FrameStage::Input) return;
    InputState& input = Engine::current().input();
    // An open list is the topmost layer of its window: Back closes it, and the window under it
    // (which would close on Back) never hears that press.
    if (DropDown* open = openDropDown(); open && input.TakeBack()) open->Hide();
    HandleFingers();
    _listTookPress = false;
    if (input.pointerDown()) {
        Button* before = _pressedButton.get();
        _pressedButton = nullptr;
        RefreshPressed(before);
        if (openDropDown()) {
            // The open list takes this press (it picks a row or closes the list itself); what
            // lies under the list is not pressed through it.
            _overUI = true;
            _listTookPress = true;
        } else {
            Graphic* hit = HitTest(input.pointerPosition());
            _overUI = hit != nullptr;
            Button* button = hit ? hit->sceneObject().GetComponentInParent<Button>() : nullptr;
            _pressedButton = button && button->IsPressable() ? button : nullptr;
            if (_pressedButton) _pressedButton->_pressed = true;
        }
    }
    if (input.pointerUp()) {
        Button* pressed = _pressedButton.get();
        _pressedButton = nullptr;
        if (!pressed) return;
        RefreshPressed(pressed);
        Graphic* hit = HitTest(input.pointerPosition());
        Button* over = hit ? hit->sceneObject().GetComponentInParent<Button>() : nullptr;
        if (over == pressed) pressed->Click();
    }
}

}  // namespace horde
