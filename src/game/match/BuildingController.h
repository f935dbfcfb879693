#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class MeshRenderer;

/// A building that turns see-through while it hides the player's boss from the camera. It
/// rewrites its renderers' own material instances, so buildings sharing a material fade alone.
class BuildingController : public Component {
public:
    static constexpr float HiddenAlpha = 0.1f;

    /// Puts the building and everything under it on the "Building" layer and collects the
    /// renderers on it and its active descendants.
    void Start() override;

    /// See-through: premultiplied-alpha blending in the transparent queue, "_Color" alpha 0.1.
    void Hide();
    /// Solid again: opaque blending, depth writes, "_Color" alpha 1.
    void Show();

    const std::vector<Ref<MeshRenderer>>& meshes() const { return _meshes; }

private:
    std::vector<Ref<MeshRenderer>> _meshes;
};

}  // namespace horde
