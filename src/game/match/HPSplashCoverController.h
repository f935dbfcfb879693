#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Constant.h"

namespace horde {

class FadingGroup;
class Image;

/// The blood cover over the screen: it thickens and pulses as the player's health falls.
class HPSplashCoverController : public Component {
public:
    /// `hpRatio` from 0 to 1; 1 clears the cover.
    void Set(float hpRatio);
    bool isBlinking() const { return _isBlinking; }

    Ref<FadingGroup> _cvgCover;
    Ref<Image> _imgCover;
    std::vector<Ref<Image>> _imgBloods;

private:
    float _currentHPRatio = 1.f;
    bool _isBlinking = false;
    Color _colorCover{0.f};
};

}  // namespace horde
