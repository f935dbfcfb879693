#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace horde {

/// How a material blends with what is behind it.
enum class RenderMode { Opaque, Transparent };

/// A shader with named colour properties ("_Color", "_BloodColor", "_Tint", "_ColorTint",
/// "_EmissionColor") and its blending state. Renderers share a material until one asks for an
/// instance of its own, so that tinting one unit leaves the others alone.
class Material {
public:
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(std::string shader = "Standard") : _shader(std::move(shader)) {}
    /// A copy is a material of its own, with a stamp of its own.
    Material(const Material& other);
    Material& operator=(const Material& other);

    const std::string& shader() const { return _shader; }
    bool HasProperty(const std::string& name) const { return _colors.count(name) != 0; }
    glm::vec4 GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const glm::vec4& color) {
        _colors[name] = color;
        _stamp = NextStamp();
    }
    const std::map<std::string, glm::vec4>& colors() const { return _colors; }

    RenderMode renderMode() const { return _mode; }
    int renderQueue() const { return _queue; }
    bool depthWrite() const { return _depthWrite; }
    /// Premultiplied alpha blending, queue 3000, no depth writes.
    void SetTransparent();
    /// Source one, destination zero, depth writes on, the shader's default queue.
    void SetOpaque();

    /// Differs between any two materials and changes with every change to one, so what was
    /// worked out from a material (the renderer's per-instance colours) holds while it is the same.
    std::uint64_t stamp() const { return _stamp; }

    /// A copy that the caller owns and may change alone.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    static std::uint64_t NextStamp();

    std::string _shader;
    std::map<std::string, glm::vec4> _colors;
    RenderMode _mode = RenderMode::Opaque;
    int _queue = OpaqueQueue;
    bool _depthWrite = true;
    std::uint64_t _stamp = NextStamp();
};

}  // namespace horde
