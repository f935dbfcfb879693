#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace horde {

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
