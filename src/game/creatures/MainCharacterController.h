#pragma once

#include "game/creatures/ZombieBossController.h"

namespace horde {

/// The player's boss.
class MainCharacterController : public ZombieBossController {
public:
    /// Pulls the cameras back as the horde grows.
    virtual void CheckCameraHeight() {}
    Transform* trfBackCamera() const { return _trfBackCamera; }
    /// A bomb landed by the boss's body after its death: the body is thrown.
    virtual void BeExplodedAfterDie(glm::vec3 explosionPos) { static_cast<void>(explosionPos); }

protected:
    Transform* _trfBackCamera = nullptr;
};

}  // namespace horde
