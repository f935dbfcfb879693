#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class TextLabel;

/// Keeps a label on the player's coin count, every frame.
class CoinCounterController : public Component {
public:
    void Update() override;

    Ref<TextLabel> _lblCoinNumber;

private:
    int _shown = -1;  // the count last written, so an unchanged count builds no string
};

}  // namespace horde
