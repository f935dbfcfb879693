#pragma once

#include "engine/core/Component.h"

namespace horde {

/// Gives the first Animator under its object a random playback speed (float "SpeedMultiplier"
/// from 0.5 to 1.5), so that a crowd of display models placed by hand does not move in step.
class AnimSpeedRandom : public Component {
public:
    void Start() override;
};

}  // namespace horde
