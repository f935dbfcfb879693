/*
 * Copies materials and switches their blending state, taking a fresh stamp for each so that values
 * cached under an old stamp are not reused.
 */
#include "engine/render/Material.h"

namespace horde {

std::uint64_t Material::NextStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

// `_stamp` is left out of the list on purpose: its default initializer then draws a new one.
Material::Material(const Material& other)
    : _shader(other._shader),
      _colors(other._colors),
      _mode(other._mode),
      _queue(other._queue),
      _depthWrite(other._depthWrite) {}

Material& Material::operator=(const Material& other) {
    _shader = other._shader;
    _colors = other._colors;
    _mode = other._mode;
    _queue = other._queue;
    _depthWrite = other._depthWrite;
    _stamp = NextStamp();
    return *this;
}

// A colour that was never set reads as opaque white; HasProperty tells the two apart.
glm::vec4 Material::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? glm::vec4(1.f) : it->second;
}

void Material::SetTransparent() {
    _mode = RenderMode::Transparent;
    _queue = TransparentQueue;
    _depthWrite = false;
    _stamp = NextStamp();
}

void Material::SetOpaque() {
    _mode = RenderMode::Opaque;
    _queue = OpaqueQueue;
    _depthWrite = true;
    _stamp = NextStamp();
}

}  // namespace horde
