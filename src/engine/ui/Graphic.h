#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace horde {

/// Something drawn on a canvas: it has a colour and may catch the pointer, which then reaches
/// nothing drawn below it.
class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;

    void SetColor(const glm::vec4& c) { color = c; }
    /// Fades the colour's alpha over `duration` seconds of scaled time.
    TweenHandle DOFade(float alpha, float duration);
    TweenHandle DOColor(const glm::vec4& to, float duration);
    /// Cancels this graphic's tweens; with `complete` they jump to their end value first.
    int DOKill(bool complete = false);
};

}  // namespace horde
