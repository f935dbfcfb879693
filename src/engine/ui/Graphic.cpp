/*
 * Animates the colour through the engine's tweens, using `this` as the key that DOKill() cancels
 * by. DOFade() writes alpha alone and DOColor() all four channels, so both at once compete for
 * alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"

namespace horde {

TweenHandle Graphic::DOFade(float alpha, float duration) {
    return engine()
        .tweens()
        .To<float>(
            this, [this] { return color.a; }, [this](float a) { color.a = a; }, alpha, duration)
        .SetWatch(lifetime().Watch());
}

TweenHandle Graphic::DOColor(const glm::vec4& to, float duration) {
    return engine()
        .tweens()
        .To<glm::vec4>(
            this, [this] { return color; }, [this](glm::vec4 c) { color = c; }, to, duration)
        .SetWatch(lifetime().Watch());
}

int Graphic::DOKill(bool complete) { return engine().tweens().KillTweensOf(this, complete); }

}  // namespace horde
