#pragma once

#include "engine/core/Component.h"

namespace horde {

class Animator;

/// On the lobby's zombies and the showcase models: a fresh "RandomSeed" each frame, and a home
/// for the animation events those models raise.
class TitleZombieController : public Component {
public:
    void OnEnable() override;
    void Update() override;
    void PlayAttackSound() {}
    void PlayStrongRoarSound() {}

private:
    Animator* _animator = nullptr;
};

}  // namespace horde
