/*
 * Plays a reveal as a set of tweens that start together and run on real time. Play first cancels
 * what an earlier run left, then starts the glow, the rays and the delayed shield. The shield's
 * fade drives the rest: its end hands over to OnShieldOpaque, which calls the caller back and
 * fades the root out.
 */
#include "game/lobby/GachaAnimation.h"

#include "engine/core/Engine.h"
#include "engine/ui/FadingGroup.h"

namespace horde {

namespace {
void SetShown(const Ref<SceneObject>& obj, bool shown) {
    if (SceneObject* o = obj.get()) o->SetActive(shown);
}
}  // namespace

void GachaAnimation::Kill() {
    TweenManager& tweens = engine().tweens();
    // A root fade left from an earlier run would switch the root off in the middle of the new one,
    // so it is cancelled with the others.
    for (FadingGroup* group : {_cvgRoot.get(), _cvgBackLights.get(), _cvgLightShield.get()}) {
        if (group) group->DOKill();
    }
    if (SceneObject* lights = _trfBackLights.get()) tweens.KillTweensOf(&lights->transform());
    for (const Ref<SceneObject>& ray : _trfBackLightRays) {
        if (SceneObject* r = ray.get()) tweens.KillTweensOf(&r->transform());
    }
}

void GachaAnimation::Play(std::function<void()> onComplete) {
    Kill();
    TweenManager& tweens = engine().tweens();
    if (FadingGroup* root = _cvgRoot.get()) {
        root->SetAlpha(1.f);
        root->sceneObject().SetActive(true);
    }
    SetShown(_trfBackLights, true);
    SetShown(_trfIcon, true);

    if (FadingGroup* glow = _cvgBackLights.get()) {
        glow->SetAlpha(0.f);
        glow->DOFade(1.f, BackLightsFadeDuration, true);
    }
    if (SceneObject* lights = _trfBackLights.get()) {
        Transform* t = &lights->transform();
        // An angle, not a rotation: a slerp to 359 degrees would take the short way, one degree
        // backwards.
        t->SetLocalEulerAngles(glm::vec3(0.f));
        tweens
            .To<float>(
                t, 0.f, [t](float degrees) { t->SetLocalEulerAngles(glm::vec3(0.f, 0.f, degrees)); },
                BackLightsTurnDegrees, BackLightsTurnDuration)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart)
            .SetUpdate(true)
            .SetWatch(lights->lifetime().Watch());
    }
    // The rays widen from 0 to 2.4 times their size in x only; they are not hidden one by one but
    // go with the root.
    for (const Ref<SceneObject>& ray : _trfBackLightRays) {
        SceneObject* r = ray.get();
        if (!r) continue;
        Transform* t = &r->transform();
        tweens
            .To<float>(
                t, 0.f, [t](float width) { t->SetLocalScale(glm::vec3(width, 1.f, 1.f)); }, RayWidthScale,
                RayGrowDuration)
            .SetEase(Ease::Linear)
            .SetUpdate(true)
            .SetWatch(r->lifetime().Watch());
    }
    if (FadingGroup* shield = _cvgLightShield.get()) {
        shield->SetAlpha(0.f);
        Ref<GachaAnimation> self(this);
        // With a delay of 1 s and a fade of 1 s the callback comes 2 s after Play, just as the
        // rays reach full width. The root then waits 0.2 s, fades for 0.3 s and is switched off at
        // about 2.5 s.
        shield->DOFade(1.f, ShieldFadeDuration, true)
            .SetDelay(ShieldDelay)
            .OnComplete([self, onComplete = std::move(onComplete)] {
                if (GachaAnimation* anim = self.get()) anim->OnShieldOpaque(onComplete);
            });
    } else if (onComplete) {
        // With no shield there is nothing to wait for, so the callback runs before Play returns.
        onComplete();
    }
}

void GachaAnimation::OnShieldOpaque(const std::function<void()>& onComplete) {
    // The callback goes first, while the shield still covers everything; the root starts to fade
    // only afterwards.
    if (onComplete) onComplete();
    SetShown(_trfBackLights, false);
    SetShown(_trfIcon, false);
    if (FadingGroup* root = _cvgRoot.get()) {
        Ref<FadingGroup> group(root);
        root->DOFade(0.f, RootFadeDuration, true).SetDelay(RootFadeDelay).OnComplete([group] {
            if (FadingGroup* g = group.get()) g->sceneObject().SetActive(false);
        });
    }
}

}  // namespace horde
