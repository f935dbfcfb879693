#pragma once

#include "engine/core/Ref.h"
#include "game/creatures/ZombieBaseController.h"

namespace horde {

class ZombieBossController;

/// A minion that follows its boss in formation.
class ZombieMinionController : public ZombieBaseController {
public:
    ZombieBossController* boss() const { return _boss.get(); }
    void SetBoss(ZombieBossController* boss);

protected:
    Ref<ZombieBossController> _boss;
};

}  // namespace horde
