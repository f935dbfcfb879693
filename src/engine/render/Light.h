#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderPart.h"

namespace horde {

/// A light: the sun (directional, along its object's forward) or a point light with a range.
class Light : public Component {
public:
    enum class Type { Directional, Point };

    Type type = Type::Point;
    glm::vec4 color{1.f};
    float intensity = 1.f;
    float range = 10.f;  // point lights only, world units

    void OnEnable() override { _renderPart.Join(*this); }
    void OnDisable() override { _renderPart.Leave(*this); }

private:
    RenderPart _renderPart{RenderPart::Kind::Light};
};

}  // namespace horde
