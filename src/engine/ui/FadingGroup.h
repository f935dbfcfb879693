#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace horde {

/// Fades a whole branch of the UI together and decides whether it takes the pointer: while
/// `blocksRaycasts` is off nothing below it catches a press; while `interactable` is off its
/// buttons ignore presses (but still block what lies under them).
class FadingGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Fades alpha to `to` over `duration` seconds (scaled, unless `realTime`).
    TweenHandle DOFade(float to, float duration, bool realTime = false);
    /// Shows the group from nothing: cancels its tweens, sets alpha 0 and not interactable,
    /// activates its object and fades in over `duration`; it takes presses once fully shown.
    void FadeInThenInteract(float duration, bool realTime = false);
    /// Cancels this group's tweens; with `complete` they jump to their end value first.
    int DOKill(bool complete = false);

private:
    float _alpha = 1.f;
};

}  // namespace horde
