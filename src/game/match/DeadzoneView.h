#pragma once

#include "engine/core/Component.h"

namespace horde {

/// Shows the danger of the deadzone on the ground: it sits on the deadzone object (whose
/// position is the safe circle's centre and whose x scale is its diameter) and, every frame
/// after the shrink tweens have moved it, hands that circle to the renderer, which tints
/// everything drawn outside it. Disabled (the match hidden), it switches the tint off.
class DeadzoneView : public Component {
public:
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace horde
