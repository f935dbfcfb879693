#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class AudioSource;

/// Names of the music tracks under "BGM/".
struct BGM {
    /// The match plays no music.
    static constexpr const char* GameScene = "";
};

/// File names of the shared sound effects under "SoundFX/".
struct SE {
    static constexpr const char* BtnOk = "Click (6)";
    static constexpr const char* BtnCancel = "Click (6)";
    static constexpr const char* ScrollViewIndexChanged = "Click (2)";
    static constexpr const char* CoinJumpFx = "Prize Wheel Spin (2)";
};

/// The game's flat sounds: one music source with fades and per-track resume points, and one
/// effect source that plays effects by file name over each other. Positional sounds of units
/// play on their own sources instead.
///
/// One per run, kept across scene loads; a second one destroys itself. Every static operation
/// forwards to the instance and logs "Sound Manager's instance is null!" when there is none.
///
/// Both levels of the settings record are followed every frame, so a new setting is heard at
/// once: the music volume is the level music fades to, and the effect volume is the volume of
/// the effects mixer group, through which every effect goes.
class SoundManager : public Component {
public:
    /// Seconds for music to rise from silence to the music volume, and to fall back.
    static constexpr float FadeInDuration = 2.0f;
    static constexpr float FadeOutDuration = 0.3f;
    static constexpr const char* SEPath = "SoundFX/";
    static constexpr const char* BGMPath = "BGM/";

    static SoundManager* instance() { return _instance; }
    /// The settings' music volume, 0 to 1: the level music fades in to.
    static float BGMVolumeSetting();

    /// Plays the effect "SoundFX/<fileName>". `volume` (0 to 1) only counts for the first effect
    /// of the run, which creates the effect source at that volume; later ones play at it too.
    static void PlaySE(const std::string& fileName, float volume);
    static void PlaySE(const AudioClipPtr& clip, float volume);
    static void PlayOneShot(const AudioClipPtr& clip, float volume);
    /// Plays the track "BGM/<fileName>", fading in from silence. `startAtRatio` is where to
    /// start as a fraction of the track; a negative one resumes where the track was last
    /// stopped. The track already playing only takes the new volume. An empty name stops the
    /// music.
    static void PlayBGM(const std::string& fileName, float volume, bool loop, float startAtRatio);
    /// Stops the music and remembers where, for a later resume.
    static void StopBGM();
    /// Fades the music out over FadeOutDuration; it plays on silently until stopped or replaced.
    static void FadeOutCurrentBGM();
    /// The music source's clip name, or "".
    static std::string GetBGMName();
    /// Applies the settings record's two volumes now rather than on the next frame (the manager
    /// follows them every frame anyway), for a settings screen whose effects should be heard at
    /// the new level in the very frame it changes.
    static void ApplyVolumeSettings();

    /// Scene wiring, before the component's creation runs: a music source of the scene's own
    /// and the mixer groups. Unset groups are looked up by name ("SoundFx", "Environment") in
    /// the engine's mixer when the manager is created.
    void SetBGMAudioSource(AudioSource* source);
    void SetMixerGroups(AudioMixerGroup soundFx, AudioMixerGroup environment) {
        _soundFxMixerGroup = soundFx;
        _environmentSoundMixerGroup = environment;
    }
    /// For components that play environment sounds on their own sources.
    AudioMixerGroup environmentSoundMixerGroup() const { return _environmentSoundMixerGroup; }

    AudioSource* bgmAudioSource() const { return _bgmAudioSource.get(); }
    AudioSource* seAudioSource() const { return _seAudioSource.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaySEByName(const std::string& fileName, float volume);
    void PlaySEClip(const AudioClipPtr& clip, float volume);
    void PlayBGMTrack(const std::string& fileName, float volume, bool loop, float startAtRatio);
    void StopBGMTrack();
    std::string BGMName() const;
    /// The music follows a changed music setting.
    void FollowBGMVolume(float s);
    /// The effects group takes the effect setting.
    void ApplySEVolume();

    static inline SoundManager* _instance = nullptr;

    /// Every effect asked for by name; a file that failed to load stays here as null, so it is
    /// not looked for again.
    std::map<std::string, AudioClipPtr, std::less<>> seCache;
    AudioMixerGroup _soundFxMixerGroup;
    AudioMixerGroup _environmentSoundMixerGroup;
    Ref<AudioSource> _bgmAudioSource;
    Ref<AudioSource> _seAudioSource;
    AudioClipPtr _currentBGMAudioClip;
    AudioClipPtr _currentSEAudioClip;
    /// Per track name, the sample at which it was last stopped. Kept for the run, never saved.
    std::map<std::string, int, std::less<>> _dictBgmTimeMarker;
    float _fadeInScale = 0.f;
    bool _isBGMFadingOut = false;
    float _volumeBGM = 0.f;
    /// The settings' levels as last applied, to notice a change.
    float _appliedBGMVolume = 0.f;
    float _appliedSEVolume = 1.f;
};

}  // namespace horde
