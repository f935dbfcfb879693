/*
 * Turns a state name into its index within one layer by a linear scan, or -1 when nothing matches.
 */
#include "engine/anim/AnimationControllerAsset.h"

namespace horde {

int AnimationControllerAsset::FindState(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const std::uint32_t hash = AnimParamId::Hash(stateName);
    const auto& states = _layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Two names can share a hash, so the text has the last word.
        if (states[i].nameHash == hash && states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace horde
