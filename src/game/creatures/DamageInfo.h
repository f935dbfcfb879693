#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace horde {

class UnitController;

enum class DamageSourceType { Unit = 0, DeadzoneDrain = 1, Exploded = 2 };

/// One hit, created per hit and not kept.
struct DamageInfo {
    Ref<UnitController> attacker;  // empty for the deadzone and airstrikes
    float damageValue = 0.f;
    DamageSourceType damageSourceType = DamageSourceType::DeadzoneDrain;
    glm::vec3 sourcePosition{0.f};  // centre of explosion forces

    DamageInfo() = default;
    DamageInfo(UnitController* unitAttacker, float damage, glm::vec3 damageSourcePosition, DamageSourceType sourceType);
};

}  // namespace horde
