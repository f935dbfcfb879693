#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace horde {

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    offsetMin = position - pivot * size;
    offsetMax = offsetMin + size;
}

void RectTransform::Stretch(glm::vec4 margins) {
    anchorMin = glm::vec2(0.f);
    anchorMax = glm::vec2(1.f);
    offsetMin = glm::vec2(margins.x, margins.y);
    offsetMax = glm::vec2(-margins.z, -margins.w);
}

RectTransform::Rect RectTransform::rect() const {
    Rect parentRect;
    SceneObject* p = sceneObject().parentObject();
    const RectTransform* parentRt = nullptr;
    for (; p; p = p->parentObject()) {
        if ((parentRt = p->GetComponent<RectTransform>())) break;
        if (auto* canvas = p->GetComponent<Canvas>()) {
            parentRect.max = canvas->size();
            break;
        }
    }
    if (parentRt) parentRect = parentRt->rect();
    if (!p) {
        if (auto* canvas = sceneObject().GetComponentInParent<Canvas>()) parentRect.max = canvas->size();
    }
    const glm::vec2 size = parentRect.size();
    Rect r;
    r.min = parentRect.min + anchorMin * size + offsetMin;
    r.max = parentRect.min + anchorMax * size + offsetMax;
    return r;
}

RectTransform::Rect RectTransform::screenRect() const {
    Rect r = rect();
    if (auto* canvas = sceneObject().GetComponentInParent<Canvas>()) {
        const float s = canvas->scaleFactor();
        r.min *= s;
        r.max *= s;
    }
    return r;
}

}  // namespace horde
