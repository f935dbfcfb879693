#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class AnimationControllerAsset;
class Animator;
class AudioSource;

/// One team's place on the matchmaking screen: the team's boss model (held at the start of its
/// rise until the bot "connects"), the player's marker, and the model's voice.
class LoadingPlayerController : public Component {
public:
    /// Volume and reach of the model's voice; the line-up camera stands a few metres away.
    static constexpr float VoiceVolume = 0.5f;
    static constexpr float VoiceMinDistance = 1.f;
    static constexpr float VoiceMaxDistance = 25.f;

    LoadingPlayerController();

    void Update() override;

    /// Builds the slot for `team` (1 to 10): the player's boss on the player's team, otherwise
    /// the boss of that team's bot. Needs the bots drawn first (GlobalManager::SetFakePlayers).
    void Setup(int team);
    /// Lets the held rise play.
    void Rise();
    /// Animation-event receivers, reached by name through the model's event relay.
    void PlayStrongRoarSound();
    void PlayAttackSound();

    int teamId() const { return _teamId; }
    Animator* animator() const { return _animator.get(); }
    AudioSource* audioSourceCurrentChar() const { return _audioSourceCurrentChar.get(); }

    // --- assigned in the scene ---
    std::shared_ptr<const AnimationControllerAsset> _animatorController;
    Ref<SceneObject> _trfModelRoot;
    Ref<SceneObject> _objMainCharSign;
    Ref<AudioSource> _audioSourceCurrentChar;

private:
    void SetupModel(SceneObject& modelRoot, int bossId);
    void PlayZombieAttackClip();

    int _teamId = 0;
    Ref<Animator> _animator;
};

}  // namespace horde
