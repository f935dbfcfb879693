/*
 * Combines named layers into one bit mask: layers 0 and 3 give 1 | 8 = 9.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Engine.h"

namespace horde {

int LayerMask::GetMask(Engine& engine, std::initializer_list<std::string_view> names) {
    int mask = Nothing;
    // An index outside 0-31 adds no bit.
    for (std::string_view name : names) mask |= Bit(engine.NameToLayer(std::string(name)));
    return mask;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return GetMask(Engine::current(), names); }

}  // namespace horde
