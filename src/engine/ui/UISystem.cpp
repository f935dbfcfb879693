/*
 * Turns pointer and finger input into button clicks and answers which widget a screen point would
 * reach. The input stage first offers Back to an open drop-down list, then handles the extra
 * fingers, then the pointer's press and release. Touch targets are built on first request in a
 * frame, from a walk that numbers objects just as the ordered hit test does, so the two numbers
 * can be compared. A press remembers its button, and the release looks the point up again and
 * clicks only if it finds the same one.
 */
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
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TouchLayout.h"

namespace horde {

namespace {
// Here `order` is the sorting order of the graphic's canvas, not a place in the walk.
struct Hit {
    Graphic* graphic = nullptr;
    int order = 0;
};

// Visits a parent before its children. `groupsAllow` goes down by value, so a group that lets
// presses through silences its own branch but not its siblings, and no group deeper down can turn
// it back on.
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
    // Children are visited even when the parent's rectangle misses the point, so a child lying
    // outside its parent is still found.
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        Walk(o.transform().GetChild(i)->sceneObject(), point, groupsAllow, order, best, found);
    }
}

/// The same walk as Walk, numbering every object it passes in drawing order, so that what it finds
/// can be compared with a widget's place in that order.
void WalkOrdered(SceneObject& o, glm::vec2 point, bool groupsAllow, int& counter, const Graphic*& best,
                 int& bestOrder) {
    if (!o.activeInHierarchy()) return;
    // Counted even for an object without a graphic: CollectWidgets must give the same object the
    // same number, so both have to skip and count alike.
    const int order = counter++;
    if (auto* g = o.GetComponent<FadingGroup>()) groupsAllow = groupsAllow && g->blocksRaycasts;
    if (groupsAllow) {
        if (auto* graphic = o.GetComponent<Graphic>();
            graphic && graphic->raycastTarget && graphic->isActiveAndEnabled()) {
            if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->screenRect().Contains(point)) {
                // No comparison is needed, since the counter only grows and the last match has the
                // highest number.
                best = graphic;
                bestOrder = order;
            }
        }
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        WalkOrdered(o.transform().GetChild(i)->sceneObject(), point, groupsAllow, counter, best, bestOrder);
    }
}

bool GroupsAllowPress(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parentObject()) {
        if (const auto* g = p->GetComponent<FadingGroup>(); g && (!g->interactable || !g->blocksRaycasts)) return false;
    }
    return true;
}

bool InBranch(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->parentObject()) {
        if (p == &root) return true;
    }
    return false;
}

/// The widget that `o` carries and a press could reach now, if any.
Component* PressableWidget(SceneObject& o, TouchKind& kind) {
    // An object with several widgets yields the first usable one in this order; a button that
    // cannot be pressed falls through to the next kind. `kind` is written only when a widget is
    // returned.
    if (auto* b = o.GetComponent<Button>(); b && b->IsPressable()) {
        kind = TouchKind::Button;
        return b;
    }
    if (auto* t = o.GetComponent<TextInput>(); t && t->interactable && t->isActiveAndEnabled() && GroupsAllowPress(o)) {
        kind = TouchKind::Text;
        return t;
    }
    if (auto* s = o.GetComponent<Slider>(); s && s->IsPressable()) {
        kind = TouchKind::Slider;
        return s;
    }
    if (auto* d = o.GetComponent<DropDown>(); d && d->IsPressable()) {
        kind = TouchKind::DropDown;
        return d;
    }
    return nullptr;
}

void CollectWidgets(SceneObject& o, int& counter, std::vector<TouchTarget>& out) {
    if (!o.activeInHierarchy()) return;
    const int order = counter++;
    TouchKind kind = TouchKind::Button;
    if (Component* widget = PressableWidget(o, kind)) {
        if (const auto* rt = o.GetComponent<RectTransform>()) {
            const RectTransform::Rect r = rt->screenRect();
            // A rectangle without width or height gives no target, though its children are still
            // visited. `area` starts as the drawn rectangle until TouchTargets replaces it.
            if (r.max.x > r.min.x && r.max.y > r.min.y) out.push_back({widget, kind, r, r, order});
        }
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        CollectWidgets(o.transform().GetChild(i)->sceneObject(), counter, out);
    }
}

// Squared distance to the rectangle, 0 inside it; enough for comparing, so no root is taken. From
// (23, 24) to a rectangle spanning (10, 10) to (20, 20), dx is 3 and dy is 4, which gives 25.
float DistanceTo(const RectTransform::Rect& r, glm::vec2 p) {
    const float dx = std::max({r.min.x - p.x, 0.f, p.x - r.max.x});
    const float dy = std::max({r.min.y - p.y, 0.f, p.y - r.max.y});
    return dx * dx + dy * dy;
}

}  // namespace

// One counter runs through all shown canvases, so a later canvas outranks an earlier one. `order`
// is -1 when nothing is hit. This passes the shared `_shown` to CollectShown again, so it must not
// be called while looping over that list.
const Graphic* UISystem::HitTestOrdered(glm::vec2 screenPoint, int& order) const {
    Canvas::CollectShown(Engine::current(), _shown);
    int counter = 0;
    const Graphic* best = nullptr;
    order = -1;
    for (Canvas* c : _shown) WalkOrdered(c->sceneObject(), screenPoint, true, counter, best, order);
    return best;
}

const std::vector<TouchTarget>& UISystem::TouchTargets() const {
    Engine& engine = Engine::current();
    // Later calls in the same frame get the list as first built. The returned reference, and
    // pointers into it, hold only until a call in another frame clears the list.
    if (_targetsFrame == engine.time().frameCount) return _targets;
    _targetsFrame = engine.time().frameCount;
    _targets.clear();
    // An open list takes the next press wherever it lands: its options are all there is to press.
    if (DropDown* open = openDropDown()) {
        for (int i = 0; i < static_cast<int>(open->options.size()); ++i) {
            // Rows keep their drawn rectangles as touch areas; Resolve is not run on them.
            const RectTransform::Rect row = open->RowRect(i);
            _targets.push_back({open, TouchKind::Option, row, row, 0, i});
        }
        return _targets;
    }
    Canvas::CollectShown(engine, _shown);
    int counter = 0;
    for (Canvas* c : _shown) CollectWidgets(c->sceneObject(), counter, _targets);
    // Only what shows where it is drawn: a window's backdrop covers the lobby's buttons under it.
    std::erase_if(_targets, [this](const TouchTarget& t) {
        // Only the centre of the drawn rectangle is tested. A hit in the widget's own branch, such
        // as a label on a button, does not cover it. Covered widgets go before Resolve runs, so
        // they take no room from visible ones.
        int order = 0;
        const Graphic* hit = HitTestOrdered(t.drawn.center(), order);
        return hit && order > t.order && !InBranch(hit->sceneObject(), t.widget->sceneObject());
    });
    const ScreenState& screen = engine.screen();
    RectTransform::Rect bounds;
    // Negative insets count as 0, so the bounds never reach past the screen.
    bounds.min = {std::max(screen.safeLeft, 0.f), std::max(screen.safeTop, 0.f)};
    bounds.max = {static_cast<float>(screen.width) - std::max(screen.safeRight, 0.f),
                  static_cast<float>(screen.height) - std::max(screen.safeBottom, 0.f)};
    // Insets that leave no room fall back to the whole screen: on a width of 300, insets of 200
    // and 150 would put the left bound at 200 and the right at 150.
    if (bounds.max.x <= bounds.min.x || bounds.max.y <= bounds.min.y) {
        bounds.min = glm::vec2(0.f);
        bounds.max = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }
    _drawn.clear();
    for (const TouchTarget& t : _targets) _drawn.push_back(t.drawn);
    // Points become pixels here: 44 points at 2 pixels per point ask for 88 pixels.
    TouchLayout::Resolve(_drawn, touchSizePoints * std::max(screen.pixelsPerPoint, 0.f), bounds, _areas);
    // Resolve keeps the order of its input, so the index alone pairs an area with its target.
    for (std::size_t i = 0; i < _targets.size(); ++i) _targets[i].area = _areas[i];
    return _targets;
}

const TouchTarget* UISystem::TouchTargetAt(glm::vec2 screenPoint) const {
    const std::vector<TouchTarget>& targets = TouchTargets();
    int hitOrder = 0;
    const Graphic* hit = nullptr;
    bool tested = false;
    const TouchTarget* best = nullptr;
    float bestDistance = 0.f;
    for (const TouchTarget& t : targets) {
        if (!t.area.Contains(screenPoint)) continue;
        // The hit test walks every shown canvas, so it runs at most once per call and only when
        // some area holds the point.
        if (!tested) {
            hit = HitTestOrdered(screenPoint, hitOrder);
            tested = true;
        }
        // Something drawn over the widget here (another window, a later panel) keeps the press.
        if (hit && hitOrder > t.order && !InBranch(hit->sceneObject(), t.widget->sceneObject())) continue;
        const float d = DistanceTo(t.drawn, screenPoint);
        // The strict comparison leaves a tie with the target drawn earlier.
        if (!best || d < bestDistance) {
            best = &t;
            bestDistance = d;
        }
    }
    return best;
}

// What is drawn comes first: the topmost graphic leads up to its button, so a press on a child
// graphic counts. Touch areas are asked only when that gives no pressable button, and if the
// nearest target there is another kind of widget the answer is null, not a button further off.
Button* UISystem::ButtonAt(glm::vec2 screenPoint) const {
    Graphic* hit = HitTest(screenPoint);
    Button* button = hit ? hit->sceneObject().GetComponentInParent<Button>() : nullptr;
    if (button && button->IsPressable()) return button;
    const TouchTarget* t = TouchTargetAt(screenPoint);
    return t && t->kind == TouchKind::Button ? static_cast<Button*>(t->widget) : nullptr;
}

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

Button* UISystem::PressableButtonAt(glm::vec2 screenPoint) const { return ButtonAt(screenPoint); }

bool UISystem::Reaches(const Component& widget, glm::vec2 screenPoint) const {
    const SceneObject& self = widget.sceneObject();
    const RectTransform* rt = self.GetComponent<RectTransform>();
    // OnStage sets `_listTookPress` before other widgets ask, and it holds until the next input
    // stage.
    if (!rt || _listTookPress) return false;
    if (!rt->screenRect().Contains(screenPoint)) {
        const TouchTarget* t = TouchTargetAt(screenPoint);
        return t && t->widget == &widget;
    }
    const Graphic* hit = HitTest(screenPoint);
    // No graphic catches the point, so nothing can be covering the widget.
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

// The stored drop-down counts only while expanded and enabled, so one that was closed or switched
// off stops taking presses even if it is still stored.
DropDown* UISystem::openDropDown() const {
    DropDown* drop = _openDropDown.get();
    return drop && drop->expanded() && drop->isActiveAndEnabled() ? drop : nullptr;
}

// Callers drop their own hold before calling this, or the button would find it and stay pressed. A
// finger lifting from a button that the pointer still holds leaves it pressed.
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
        // A finger that begins off any button is not recorded, so sliding onto one and lifting
        // does not click.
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
            // `_pressedButton` stays null on this path, so the release of this press clicks
            // nothing.
            _listTookPress = true;
        } else {
            Graphic* hit = HitTest(input.pointerPosition());
            // A press in a touch area outside any graphic also counts as on the UI, which keeps it
            // from the world.
            _overUI = hit != nullptr || TouchTargetAt(input.pointerPosition()) != nullptr;
            _pressedButton = ButtonAt(input.pointerPosition());
            if (_pressedButton) _pressedButton->_pressed = true;
        }
    }
    if (input.pointerUp()) {
        Button* pressed = _pressedButton.get();
        _pressedButton = nullptr;
        // Without this return, a release over no button would match null with null and call Click
        // on it.
        if (!pressed) return;
        RefreshPressed(pressed);
        if (ButtonAt(input.pointerPosition()) == pressed) pressed->Click();
    }
}

}  // namespace horde
