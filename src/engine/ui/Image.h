#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace horde {

/// An image with an optional sprite (by resource name; none draws a plain rectangle of its
/// colour) and a fill amount for bars and radial timers.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1.f;
};

}  // namespace horde
