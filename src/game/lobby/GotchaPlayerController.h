#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class AnimationControllerAsset;
class Animator;
class AudioSource;

/// The boss revealed by the summon screen: builds its model from the creature table, keeps it
/// invisible (scale zero) until the appear flash, and makes it roar at the reveal.
class GotchaPlayerController : public Component {
public:
    GotchaPlayerController();

    /// Replaces the model with the boss `bossId`, hidden until `Appear`. An unknown id logs an
    /// error and leaves no new model.
    void Setup(int bossId);
    /// Shows the model at full size and starts its animation afresh.
    void Appear();
    /// Sets the bool "Roar": the model roars once and holds its pose.
    void Roar();
    /// Receivers of the model's animation events; the showcase has nothing to play for them.
    void PlayStrongRoarSound() {}
    void PlayAttackSound() {}

    std::shared_ptr<const AnimationControllerAsset> _animatorController;
    Ref<SceneObject> _trfModelRoot;

    Animator* animator() const { return _animator.get(); }
    SceneObject* model() const { return _trfModel.get(); }
    AudioSource* voice() const { return _audioSourceCurrentChar.get(); }

private:
    Ref<Animator> _animator;
    Ref<SceneObject> _trfModel;
    Ref<AudioSource> _audioSourceCurrentChar;
};

}  // namespace horde
