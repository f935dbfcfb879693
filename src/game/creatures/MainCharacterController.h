#pragma once

#include "game/creatures/ZombieBossController.h"

namespace horde {

/// The player's boss.
class MainCharacterController : public ZombieBossController {
public:
    /// Pulls the cameras back as the horde grows.
    virtual void CheckCameraHeight() {}
    Transform* trfBackCamera() const { return _trfBackCamera; }

protected:
    Transform* _trfBackCamera = nullptr;
};

}  // namespace horde
