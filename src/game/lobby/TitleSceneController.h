#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"
#include "game/flow/ShellScreen.h"

namespace horde {

class AnimationControllerAsset;
class Animator;
class AudioSource;
class CharacterWindow;
class GachaWindow;
class ParticleEffect;
class ProfileWindow;
class QuitGameWindow;
class SettingWindow;
class TextInput;
class TextLabel;

/// The lobby: the selected boss in its small scene, and the doors to play, summon and browse.
/// A player without any boss is sent straight to the summon screen when the scene starts.
class TitleSceneController : public Component, public ShellScreen {
public:
    /// The mixer parameter that carries the lobby boss's voice level, decibels.
    static constexpr const char* TitleVolumeParameter = "TitleVolume";
    static constexpr const char* LeaderboardId = "leaderboard_minions";

    TitleSceneController();
    static TitleSceneController* instance() { return _instance; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    /// Runs the lobby's set-up, then shows it.
    void Show() override;
    void Hide() override;
    /// Rebuilds the selected boss's model in the lobby.
    void SetupCharacterModel();
    /// Fades the lobby boss's voice out while the character window is open.
    void TurnVolumeSmall();
    /// Puts the lobby boss's voice back at its level at once.
    void ResetVolume();

    void OnBtnPlayClick();
    /// Also the first-launch step: does nothing below the summon cost.
    void OnBtnGachaClick();
    void OnBtnCharacterClick();
    /// The character window's close callback.
    void OnOtherWindowClosed();
    void OnBtnProfileClick();
    void OnBtnSettingClick();
    void OnBtnLeaderboardClick();
    void OnUserNameEndEdit();
    /// Puts the stored name into the lobby's name field, as after the profile window changed it.
    void ShowUsername();
    /// Animation events of the lobby boss, relayed by name.
    void PlayEatSound();
    void PlayStrongRoarSound() {}

    /// Any lobby window (character, summon, profile, quit, settings) reports itself showing.
    bool isThereWindowShowing() const;
    /// Any of them is on screen, also while it fades in: Back then belongs to that window.
    bool isThereWindowOpen() const;
    bool thereIsNoNewChar() const { return _thereIsNoNewChar; }
    AudioSource* audioSourceCurrentChar() const { return _audioSourceCurrentChar.get(); }

    // --- set by the lobby's layout ---
    /// The engine's mixer; it outlives every scene object.
    AudioMixer* _audioMixer = nullptr;
    AudioMixerGroup _audioMixerGroupTitle;
    Ref<SceneObject> _objRoot;
    /// The lobby's buttons and labels; the character window hides them while it is open.
    Ref<SceneObject> _objLobbyUI;
    /// Set by the character and summon windows' own builders.
    Ref<CharacterWindow> _charWindow;
    Ref<GachaWindow> _gachaWindow;
    Ref<ProfileWindow> _profileWindow;
    Ref<SettingWindow> _settingWindow;
    Ref<QuitGameWindow> _quitGameWindow;
    /// Background explosions; each may carry an AudioSource on its own object.
    std::vector<Ref<ParticleEffect>> _fxExplosions;
    Ref<SceneObject> _objBtnGacha;
    Ref<SceneObject> _objBtnPlay;
    Ref<SceneObject> _objBtnCharacter;
    std::shared_ptr<const AnimationControllerAsset> _currentCharAC;
    Ref<SceneObject> _trfCurrentCharModelRoot;
    Ref<TextInput> _ipfUsername;
    Ref<TextLabel> _lblTotalKillCount;
    Ref<SceneObject> _objTitleDay;
    Ref<SceneObject> _objTitleNight;
    /// Explosions come this many seconds apart at random (both ends included).
    float _explosionMinDelay = 1.f;
    float _explosionMaxDelay = 5.f;

private:
    void Setup();
    Routine IEExplosion();

    static inline TitleSceneController* _instance = nullptr;
    bool _thereIsNoNewChar = false;
    Ref<AudioSource> _audioSourceCurrentChar;
    Ref<Animator> _animatorCurrentChar;
    Connection _selectedBossChanged;
    Connection _usernameEndEdit;
    TweenHandle _volumeTween;
};

}  // namespace horde
