#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class TextLabel;
class Image;

/// A health bar that blinks red while health is low; also the name-and-health bar over the bots.
class HPBarController : public Component {
public:
    /// `ratio` from 0 to 1.
    void Set(float ratio);
    /// Colours the name with the team's highlighted colour, made readable (`TeamNameColor`).
    void SetTeam(int teamId);
    bool isBlinking() const { return _isBlinking; }

    Ref<TextLabel> _lblName;
    Ref<Image> _imgHPFront;

private:
    bool _isBlinking = false;
};

}  // namespace horde
