/*
 * Holds a branch's alpha within 0 to 1 and animates it with tweens that are started on `this`, the
 * same key DOKill() cancels by.
 */
#include "engine/ui/FadingGroup.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace horde {

void FadingGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.f, 1.f); }

TweenHandle FadingGroup::DOFade(float to, float duration, bool realTime) {
    return engine()
        .tweens()
        .To<float>(
            this, [this] { return _alpha; }, [this](float a) { SetAlpha(a); }, to, duration)
        .SetWatch(lifetime().Watch())
        .SetUpdate(realTime);
}

void FadingGroup::FadeInThenInteract(float duration, bool realTime) {
    // Ends earlier fades first: one still running would go on writing alpha against the new fade.
    DOKill();
    SetAlpha(0.f);
    interactable = false;
    sceneObject().SetActive(true);
    // The tween dies with the group (its watch), so the completion never outlives `this`.
    DOFade(1.f, duration, realTime).OnComplete([this] { interactable = true; });
}

int FadingGroup::DOKill(bool complete) { return engine().tweens().KillTweensOf(this, complete); }

}  // namespace horde
