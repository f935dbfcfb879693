/*
 * Turns anchors and offsets into rectangles by recursing up the scene tree on each query, with
 * nothing cached here, so a changed anchor shows in the next call. Layout() gives two results, the
 * rectangle itself and the part its children anchor to, and the public getters pick from these.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace horde {

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    // With pivot (1, 0), position (-10, 10) and size (100, 40), the offsets run from (-110, 10) to
    // (-10, 50).
    offsetMin = position - pivot * size;
    offsetMax = offsetMin + size;
}

void RectTransform::Stretch(glm::vec4 margins) {
    anchorMin = glm::vec2(0.f);
    anchorMax = glm::vec2(1.f);
    offsetMin = glm::vec2(margins.x, margins.y);
    // Negated because these offsets start from the parent's far edges, where an inset points
    // backwards.
    offsetMax = glm::vec2(-margins.z, -margins.w);
}

void RectTransform::Layout(Rect& r, Rect& content) const {
    Rect parentRect;
    Rect parentContent;
    SceneObject* p = sceneObject().parentObject();
    const RectTransform* parentRt = nullptr;
    const Canvas* canvas = nullptr;
    // The nearest ancestor with either component wins; on an object with both, the rectangle is
    // taken before the canvas.
    for (; p; p = p->parentObject()) {
        if ((parentRt = p->GetComponent<RectTransform>())) break;
        if ((canvas = p->GetComponent<Canvas>())) break;
    }
    if (!p) canvas = sceneObject().GetComponentInParent<Canvas>();
    // With neither found, both parent rectangles stay zero and the offsets alone give the result.
    if (parentRt) {
        parentRt->Layout(parentRect, parentContent);
    } else if (canvas) {
        parentRect.max = canvas->size();
        const glm::vec4 safe = canvas->safeArea();
        parentContent.min = {safe.x, safe.y};
        parentContent.max = {safe.z, safe.w};
    }
    // An exact stretch over the parent is the parent again: a backdrop keeps the whole screen,
    // and its children still see the safe part of it.
    if (anchorMin == glm::vec2(0.f) && anchorMax == glm::vec2(1.f) && offsetMin == glm::vec2(0.f) &&
        offsetMax == glm::vec2(0.f)) {
        r = parentRect;
        content = parentContent;
        return;
    }
    const Rect& base = ignoreSafeArea ? parentRect : parentContent;
    const glm::vec2 size = base.size();
    // In a base 400 wide starting at 20, anchors of 0.5 with offsets -50 and 50 span 170 to 270.
    r.min = base.min + anchorMin * size + offsetMin;
    r.max = base.min + anchorMax * size + offsetMax;
    content = r;
}

RectTransform::Rect RectTransform::rect() const {
    Rect r, content;
    Layout(r, content);
    return r;
}

RectTransform::Rect RectTransform::contentRect() const {
    Rect r, content;
    Layout(r, content);
    return content;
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
