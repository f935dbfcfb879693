/*
 * Drops a bomb model from a height onto its own object, then deals the damage and replaces the
 * bomb with effects. Landing is reached only through the completion callback of the tween that
 * Awake starts, and it ends by destroying the bomb's object. The explosion and the trail have to
 * outlast the bomb, so both go under the bomb's parent.
 */
#include "game/match/AirstrikeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleEffect.h"
#include "game/audio/Linker.h"
#include "game/data/Constant.h"
#include "game/match/GameController.h"
#include "game/util/SelfDestroyer.h"

namespace horde {

void AirstrikeController::Awake() {
    SceneObject* model = _trfModel.get();
    // With no model there is no tween, so the bomb would neither land nor be destroyed here.
    if (!model) return;
    Transform& t = model->transform();
    t.SetLocalPosition(glm::vec3(0.f, Constant::AirStrikeHeight, 0.f));
    Ref<AirstrikeController> self(this);
    engine()
        .tweens()
        .To<float>(
            model, [&t] { return t.localPosition().y; },
            [&t](float y) {
                glm::vec3 p = t.localPosition();
                t.SetLocalPosition(glm::vec3(p.x, y, p.z));
            },
            0.f, FallDuration)
        .SetEase(Ease::InCubic)
        .SetWatch(model->lifetime().Watch())
        .OnComplete([self] {
            if (AirstrikeController* bomb = self.get()) bomb->Land();
        });
}

void AirstrikeController::Land() {
    const glm::vec3 here = transform().position();
    Transform* parent = transform().parent();
    if (GameController* game = GameController::instance()) game->DealAirstrikeDamageAt(here);

    if (_prefabAirStrikeFx) {
        if (SceneObject* fx = engine().Instantiate(*_prefabAirStrikeFx, here, glm::quat(1.f, 0.f, 0.f, 0.f), parent)) {
            AudioSource* source = fx->GetComponent<AudioSource>();
            Linker* linker = Linker::instance();
            if (source && linker) {
                if (AudioClipPtr clip = linker->GetSEExplosion()) {
                    source->SetClip(clip);
                    source->Play();
                }
            }
        }
    }
    if (ParticleEffect* trail = _trailFx.get()) {
        trail->Stop(true);
        // Must come before the Destroy below, which would take a trail still hanging under the
        // bomb with it.
        trail->transform().SetParent(parent, true);
        trail->sceneObject().AddComponent<SelfDestroyer>().SetupDelayDuration(TrailLinger);
    }
    engine().Destroy(&sceneObject());
}

}  // namespace horde
