#include "game/creatures/UnitController.h"

#include "game/data/Constant.h"
#include "game/data/CreatureData.h"

namespace horde {

DamageInfo::DamageInfo(UnitController* unitAttacker, float damage, glm::vec3 damageSourcePosition, DamageSourceType sourceType)
    : attacker(unitAttacker), damageValue(damage), damageSourceType(sourceType), sourcePosition(damageSourcePosition) {}

bool UnitController::isAlive() const { return _hp > Constant::HPAliveThreshold; }

float UnitController::hpMax() const { return _data ? _data->hp : 0.f; }
float UnitController::moveSpeed() const { return _data ? _data->moveSpeed : 0.f; }
float UnitController::attackSpeed() const { return _data ? _data->attackSpeed : 0.f; }
float UnitController::attackPower() const { return _data ? _data->attackPower : 0.f; }

}  // namespace horde
