#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class Animator;

/// On the lobby's zombies and the showcase models: a fresh "RandomSeed" each frame, and a home
/// for the animation events those models raise.
class TitleZombieController : public Component {
public:
    TitleZombieController();
    void OnEnable() override;
    void Update() override;
    void PlayAttackSound() {}
    void PlayStrongRoarSound() {}

    Animator* animator() const { return _animator.get(); }

private:
    Ref<Animator> _animator;
};

}  // namespace horde
