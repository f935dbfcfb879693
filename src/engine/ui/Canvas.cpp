#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace horde {

namespace {
void Collect(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        return;
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) Collect(o.transform().GetChild(i)->sceneObject(), out);
}
}  // namespace

void Canvas::CollectShown(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (auto* roots : {&engine.sceneRoots(), &engine.keptRoots()})
        for (auto& r : *roots) Collect(*r, out);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

float Canvas::scaleFactor() const {
    const auto& s = engine().screen();
    const float w = static_cast<float>(s.width) / referenceResolution.x;
    const float h = static_cast<float>(s.height) / referenceResolution.y;
    if (w <= 0.f || h <= 0.f) return 1.f;
    return std::exp2(std::log2(w) * (1.f - matchWidthOrHeight) + std::log2(h) * matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    const auto& s = engine().screen();
    return glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / scaleFactor();
}

}  // namespace horde
