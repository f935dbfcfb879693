#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace horde {

namespace {
/// Where an object comes in a walk of the scene: its roots in order (those of the scene, then
/// those kept across scenes), each before its children, children in order.
bool ComesFirstInScene(Engine& engine, const SceneObject& a, const SceneObject& b) {
    auto depth = [](const SceneObject& o) {
        int d = 0;
        for (const Transform* p = o.transform().parent(); p; p = p->parent()) ++d;
        return d;
    };
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    int dx = depth(a), dy = depth(b);
    // An ancestor comes before its descendants.
    for (; dx > dy; --dx) {
        x = &x->transform().parent()->sceneObject();
        if (x == y) return false;
    }
    for (; dy > dx; --dy) {
        y = &y->transform().parent()->sceneObject();
        if (y == x) return true;
    }
    while (x->transform().parent() != y->transform().parent()) {
        x = &x->transform().parent()->sceneObject();
        y = &y->transform().parent()->sceneObject();
    }
    if (x == y) return false;
    if (x->transform().parent()) return x->transform().siblingIndex() < y->transform().siblingIndex();
    auto rank = [&engine](const SceneObject* root) {
        std::size_t i = 0;
        for (const auto* roots : {&engine.sceneRoots(), &engine.keptRoots()}) {
            for (const auto& r : *roots) {
                if (r.get() == root) return i;
                ++i;
            }
        }
        return i;
    };
    return rank(x) < rank(y);
}
}  // namespace

void Canvas::OnEnable() { engine().Service<UISystem>().Track(*this); }
void Canvas::OnDisable() { engine().Service<UISystem>().Untrack(*this); }

void Canvas::CollectShown(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    // The canvases keep their own list as they turn on and off, so this never walks the scene.
    for (Canvas* c : engine.Service<UISystem>().trackedCanvases()) {
        // A canvas inside another one that is enabled is drawn as part of it.
        bool nested = false;
        for (const Transform* p = c->transform().parent(); p && !nested; p = p->parent()) {
            const Canvas* outer = p->sceneObject().GetComponent<Canvas>();
            nested = outer && outer->enabled();
        }
        if (!nested) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [&engine](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return ComesFirstInScene(engine, a->sceneObject(), b->sceneObject());
    });
}

float Canvas::scaleFactor() const {
    const auto& s = engine().screen();
    const float w = static_cast<float>(s.width) / referenceResolution.x;
    const float h = static_cast<float>(s.height) / referenceResolution.y;
    if (w <= 0.f || h <= 0.f) return 1.f;
    return std::exp2(std::log2(w) * (1.f - matchWidthOrHeight) + std::log2(h) * matchWidthOrHeight);
}

glm::vec4 Canvas::safeArea() const {
    const auto& s = engine().screen();
    const glm::vec2 full = size();
    const float scale = scaleFactor();
    // Insets that leave nothing (a bad report from the platform) are ignored rather than
    // squeezing every widget into a line.
    const float left = std::max(s.safeLeft, 0.f) / scale, right = std::max(s.safeRight, 0.f) / scale;
    const float top = std::max(s.safeTop, 0.f) / scale, bottom = std::max(s.safeBottom, 0.f) / scale;
    if (left + right >= full.x * 0.5f || top + bottom >= full.y * 0.5f) return {0.f, 0.f, full.x, full.y};
    return {left, top, full.x - right, full.y - bottom};
}

glm::vec2 Canvas::size() const {
    const auto& s = engine().screen();
    return glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / scaleFactor();
}

}  // namespace horde
