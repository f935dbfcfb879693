#pragma once

#include <cstdint>

namespace horde {

class Component;

/// What a drawing component (a mesh renderer, light, camera, line renderer or particle effect)
/// is to the render system, and its place in the system's list. The component joins the list
/// when it becomes live (active and enabled) and leaves it when it stops, so gathering a frame
/// visits the few thousand things that draw and never walks the whole scene.
class RenderPart {
public:
    enum class Kind : std::uint8_t { Mesh, Light, Camera, Line, Particles };

    explicit RenderPart(Kind kind) : _kind(kind) {}
    RenderPart(const RenderPart&) = delete;
    RenderPart& operator=(const RenderPart&) = delete;

    Kind kind() const { return _kind; }
    bool listed() const { return _slot >= 0; }
    /// From the owner's OnEnable and OnDisable.
    void Join(Component& owner);
    void Leave(Component& owner);

private:
    friend class RenderSystem;
    Kind _kind;
    int _slot = -1;  // index in the render system's list
};

}  // namespace horde
