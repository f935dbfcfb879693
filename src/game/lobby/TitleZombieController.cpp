#include "game/lobby/TitleZombieController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/creatures/AnimatorEventTransfer.h"

namespace horde {

TitleZombieController::TitleZombieController() {
    RegisterMessage("PlayAttackSound", [this](const MessageArg&) { PlayAttackSound(); });
    RegisterMessage("PlayStrongRoarSound", [this](const MessageArg&) { PlayStrongRoarSound(); });
}

void TitleZombieController::OnEnable() {
    // Our templates keep the Animator on a model child of the object that carries this, so
    // look below when the object itself has none.
    Animator* animator = sceneObject().GetComponent<Animator>();
    if (!animator) animator = sceneObject().GetComponentInChildren<Animator>(true);
    _animator = animator;
    if (animator) animator->SetFloat("RandomSeed", Random::Range(0.f, 1.f));
    if (auto* relay = sceneObject().GetComponentInChildren<AnimatorEventTransfer>(true)) {
        relay->SetTarget(&sceneObject());
    }
}

void TitleZombieController::Update() {
    if (Animator* animator = _animator.get()) animator->SetFloat("RandomSeed", Random::Range(0.f, 1.f));
}

}  // namespace horde
