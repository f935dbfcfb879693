#include "game/creatures/ZombieMinionController.h"

#include "game/creatures/ZombieBossController.h"

namespace horde {

void ZombieMinionController::SetBoss(ZombieBossController* boss) { _boss = boss; }

}  // namespace horde
