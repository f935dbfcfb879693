/*
 * The factor is rolled once, in Start, and not touched again here; an object with no Animator
 * below it is left alone.
 */
#include "game/creatures/AnimSpeedRandom.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace horde {

namespace {
constexpr AnimParamId SpeedMultiplier{"SpeedMultiplier"};
}

void AnimSpeedRandom::Start() {
    if (Animator* animator = sceneObject().GetComponentInChildren<Animator>()) {
        animator->SetFloat(SpeedMultiplier, Random::Range(0.5f, 1.5f));
    }
}

}  // namespace horde
