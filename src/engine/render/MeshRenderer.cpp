/*
 * Replaces each non-null shared material with its clone on the first call; later calls return the
 * list as it stands.
 */
#include "engine/render/MeshRenderer.h"

namespace horde {

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!_instanced) {
        for (auto& m : sharedMaterials) {
            if (m) m = m->Clone();
        }
        _instanced = true;
    }
    return sharedMaterials;
}

}  // namespace horde
