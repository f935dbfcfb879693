#include "engine/render/Material.h"

namespace horde {

glm::vec4 Material::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? glm::vec4(1.f) : it->second;
}

void Material::SetTransparent() {
    _mode = RenderMode::Transparent;
    _queue = TransparentQueue;
    _depthWrite = false;
}

void Material::SetOpaque() {
    _mode = RenderMode::Opaque;
    _queue = OpaqueQueue;
    _depthWrite = true;
}

}  // namespace horde
