/*
 * Switches the mesh renderers of a building between nearly see-through and solid. Start gathers
 * the renderers once and Hide and Show walk that list, so both do nothing before Start has run,
 * and renderers added later are left as they are.
 */
#include "game/match/BuildingController.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {

// Built once: the switch runs every frame for each blocking building and must not allocate.
const std::string ColorProperty = "_Color";

// Reads the colour first so that only its alpha changes and the tint survives.
void SetAlpha(Material& material, float alpha) {
    glm::vec4 c = material.GetColor(ColorProperty);
    c.a = alpha;
    material.SetColor(ColorProperty, c);
}

}  // namespace

void BuildingController::Start() {
    TransformExtension::SetLayerRecursively(transform(), engine().NameToLayer("Building"));
    std::vector<MeshRenderer*> found;
    sceneObject().GetComponentsInChildren(found);
    // Kept as Refs that are checked on each use, so a renderer destroyed later is skipped.
    _meshes.assign(found.begin(), found.end());
}

void BuildingController::Hide() {
    for (const Ref<MeshRenderer>& ref : _meshes) {
        MeshRenderer* renderer = ref.get();
        if (!renderer) continue;
        // materials(), not sharedMaterials: the first call gives this renderer its own copies.
        for (const std::shared_ptr<Material>& material : renderer->materials()) {
            if (!material) continue;
            material->SetTransparent();
            SetAlpha(*material, HiddenAlpha);
        }
    }
}

void BuildingController::Show() {
    for (const Ref<MeshRenderer>& ref : _meshes) {
        MeshRenderer* renderer = ref.get();
        if (!renderer) continue;
        for (const std::shared_ptr<Material>& material : renderer->materials()) {
            if (!material) continue;
            material->SetOpaque();
            // A fixed 1, not a remembered value: the materials are expected to start out opaque.
            SetAlpha(*material, 1.f);
        }
    }
}

}  // namespace horde
