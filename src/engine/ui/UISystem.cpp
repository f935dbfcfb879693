#include "engine/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        Walk(o.transform().GetChild(i)->sceneObject(), point, groupsAllow, order, best, found);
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

void UISystem::OnStage(FrameStage stage, float) {
    if (stage != FrameStage::Input) return;
    const InputState& input = Engine::current().input();
    if (input.pointerDown()) {
        Graphic* hit = HitTest(input.pointerPosition());
        _overUI = hit != nullptr;
        Button* button = hit ? hit->sceneObject().GetComponentInParent<Button>() : nullptr;
        if (_pressedButton) _pressedButton->_pressed = false;
        _pressedButton = button && button->IsPressable() ? button : nullptr;
        if (_pressedButton) _pressedButton->_pressed = true;
    }
    if (input.pointerUp()) {
        Button* pressed = _pressedButton.get();
        _pressedButton = nullptr;
        if (!pressed) return;
        pressed->_pressed = false;
        Graphic* hit = HitTest(input.pointerPosition());
        Button* over = hit ? hit->sceneObject().GetComponentInParent<Button>() : nullptr;
        if (over == pressed) pressed->Click();
    }
}

}  // namespace horde
