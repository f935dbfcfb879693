#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderPart.h"

namespace horde {

/// Draws a mesh (by name from the mesh library) with its object's transform and materials.
class MeshRenderer : public Component {
public:
    std::string mesh;
    /// Materials as shared with other renderers; `materials()` makes them this renderer's own.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;

    /// This renderer's own material instances, cloned from the shared ones on first use.
    std::vector<std::shared_ptr<Material>>& materials();
    Material* material() { return materials().empty() ? nullptr : materials().front().get(); }

    /// Distances from a perspective camera's eye to the bounds' centre, world units, within which
    /// the renderer is drawn: detailed parts stop at `maxDrawDistance` and a plain stand-in that
    /// starts at the same `minDrawDistance` takes over. 0 for the maximum means no limit.
    /// Renderers with either limit are detail of a perspective view: orthographic (map) views
    /// leave them out.
    float minDrawDistance = 0.f;
    float maxDrawDistance = 0.f;

    /// Bounds of the mesh in its own space, for culling and the view-obstruction pass.
    glm::vec3 boundsMin{-0.5f};
    glm::vec3 boundsMax{0.5f};

    void OnEnable() override { _renderPart.Join(*this); }
    void OnDisable() override { _renderPart.Leave(*this); }

private:
    friend class RenderSystem;
    /// What the render system worked out from the mesh's name and the material, kept while the
    /// name and the material's stamp stay the same: looking names and colours up for thousands of
    /// renderers every frame would cost more than drawing some of them.
    struct RenderCache {
        bool valid = false;
        std::string meshName;
        int mesh = -1;
        const Material* material = nullptr;
        std::uint64_t stamp = 0;
        InstanceData instance;
        int program = 0;
        bool transparent = false;
        bool depthWrite = true;
    };

    bool _instanced = false;
    RenderCache _cache;
    RenderPart _renderPart{RenderPart::Kind::Mesh};
};

}  // namespace horde
