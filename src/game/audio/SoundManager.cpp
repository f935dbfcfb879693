#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/data/DataManager.h"

namespace horde {

namespace {

bool CheckInstance() {
    if (SoundManager::instance()) return true;
    Log::Error("Sound Manager's instance is null!");
    return false;
}

/// Ties go to the even neighbour, so a start exactly between two samples lands the same way on
/// every platform whatever the floating-point rounding mode.
double RoundHalfToEven(double x) {
    const double down = std::floor(x);
    const double rest = x - down;
    if (rest < 0.5) return down;
    if (rest > 0.5) return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

}  // namespace

float SoundManager::BGMVolumeSetting() {
    // The settings record always exists (it starts from its defaults when nothing is stored),
    // so there is no case in which the music level falls back to a fixed value.
    return DataManager::settingData().BGMVolume;
}

void SoundManager::PlaySE(const std::string& fileName, float volume) {
    if (CheckInstance()) _instance->PlaySEByName(fileName, volume);
}
void SoundManager::PlaySE(const AudioClipPtr& clip, float volume) {
    if (CheckInstance()) _instance->PlaySEClip(clip, volume);
}
void SoundManager::PlayOneShot(const AudioClipPtr& clip, float volume) {
    if (CheckInstance()) _instance->PlaySEClip(clip, volume);
}
void SoundManager::PlayBGM(const std::string& fileName, float volume, bool loop, float startAtRatio) {
    if (CheckInstance()) _instance->PlayBGMTrack(fileName, volume, loop, startAtRatio);
}
void SoundManager::StopBGM() {
    if (CheckInstance()) _instance->StopBGMTrack();
}
void SoundManager::FadeOutCurrentBGM() {
    if (CheckInstance()) _instance->_isBGMFadingOut = true;
}
void SoundManager::ApplyVolumeSettings() {
    if (!CheckInstance()) return;
    if (const float s = BGMVolumeSetting(); s != _instance->_appliedBGMVolume) _instance->FollowBGMVolume(s);
    if (DataManager::settingData().SEVolumne != _instance->_appliedSEVolume) _instance->ApplySEVolume();
}
std::string SoundManager::GetBGMName() { return CheckInstance() ? _instance->BGMName() : std::string(); }

void SoundManager::SetBGMAudioSource(AudioSource* source) { _bgmAudioSource = source; }

void SoundManager::Awake() {
    if (_instance && _instance != this) {
        engine().Destroy(&sceneObject());
        return;
    }
    _instance = this;
    engine().DontDestroyOnLoad(&sceneObject());

    AudioMixer& mixer = engine().Service<AudioSystem>().mixer();
    if (!_soundFxMixerGroup) _soundFxMixerGroup = mixer.FindGroup("SoundFx");
    if (!_environmentSoundMixerGroup) _environmentSoundMixerGroup = mixer.FindGroup("Environment");

    if (!_bgmAudioSource) {
        auto& source = sceneObject().AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.loop = true;
        source.SetVolume(1.f);
        source.spatialBlend = 0.f;
        _bgmAudioSource = &source;
    }
    _dictBgmTimeMarker.clear();
    seCache.clear();
    // The stored levels hold from the first frame of the run; music then fades in to its own.
    _appliedBGMVolume = BGMVolumeSetting();
    ApplySEVolume();
}

void SoundManager::Update() {
    if (_instance != this) return;  // a duplicate waiting for its end-of-frame destruction
    const float s = BGMVolumeSetting();
    const float dt = engine().time().deltaTime;  // scaled: the fades stand still while paused
    AudioSource* bgm = _bgmAudioSource.get();
    if (s != _appliedBGMVolume) FollowBGMVolume(s);
    if (DataManager::settingData().SEVolumne != _appliedSEVolume) ApplySEVolume();
    if (_fadeInScale < s) {
        _fadeInScale += dt * s / FadeInDuration;
        if (_fadeInScale > s) _fadeInScale = s;
        if (bgm) bgm->SetVolume(_fadeInScale);
    } else if (_isBGMFadingOut) {
        if (bgm) bgm->SetVolume(std::max(0.f, bgm->volume() - dt * s / FadeOutDuration));
    }
}

void SoundManager::FollowBGMVolume(float s) {
    // A new setting is heard at once: music at its level jumps to the new one (a fade-out in
    // progress goes on from no higher than it), and a fade-in carries on towards the new level
    // without passing it.
    AudioSource* bgm = _bgmAudioSource.get();
    if (_fadeInScale >= _appliedBGMVolume || _isBGMFadingOut) {
        _fadeInScale = s;
        if (bgm) bgm->SetVolume(_isBGMFadingOut ? std::min(bgm->volume(), s) : s);
    } else {
        _fadeInScale = std::min(_fadeInScale, s);
        if (bgm) bgm->SetVolume(_fadeInScale);
    }
    _appliedBGMVolume = s;
}

void SoundManager::ApplySEVolume() {
    // Effects of every kind (the shared ones here, the units' voices, the lobby's blasts, the
    // city's ambience) go out through the effects group, so its volume is the effect setting.
    _appliedSEVolume = DataManager::settingData().SEVolumne;
    if (!_soundFxMixerGroup) return;
    AudioMixer& mixer = engine().Service<AudioSystem>().mixer();
    const float gain = std::clamp(_appliedSEVolume, 0.f, 1.f);
    const float db = gain > 0.f ? 20.f * std::log10(gain) : AudioMixer::SilenceDecibels;
    mixer.SetVolume(_soundFxMixerGroup, std::max(db, AudioMixer::SilenceDecibels));
}

void SoundManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SoundManager::PlaySEByName(const std::string& fileName, float volume) {
    AudioClipPtr clip;
    if (auto it = seCache.find(fileName); it != seCache.end()) {
        clip = it->second;
    } else {
        clip = engine().Service<AudioSystem>().LoadClip(SEPath + fileName);
        seCache.emplace(fileName, clip);
    }
    _currentSEAudioClip = clip;
    PlaySEClip(clip, volume);
}

void SoundManager::PlaySEClip(const AudioClipPtr& clip, float volume) {
    if (!_seAudioSource) {
        // Created by the first effect of the run, at that effect's volume, which every later
        // effect then shares. The player's effect setting acts on the group it feeds instead.
        auto& source = sceneObject().AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.loop = false;
        source.SetVolume(volume);
        source.spatialBlend = 0.f;
        source.outputAudioMixerGroup = _soundFxMixerGroup;
        _seAudioSource = &source;
    }
    _seAudioSource->PlayOneShot(clip);
}

void SoundManager::PlayBGMTrack(const std::string& fileName, float volume, bool loop, float startAtRatio) {
    _isBGMFadingOut = false;
    _volumeBGM = BGMVolumeSetting() * volume;
    AudioSource* source = _bgmAudioSource.get();
    if (!source) {
        Log::Error("Sound Manager's music source is missing!");
        return;
    }
    if (_currentBGMAudioClip && _currentBGMAudioClip->name() == fileName && source->isPlaying()) {
        source->SetVolume(_volumeBGM);
        return;
    }
    if (source->clip()) StopBGMTrack();
    AudioSystem& audio = engine().Service<AudioSystem>();
    if (_currentBGMAudioClip) {
        audio.UnloadClip(_currentBGMAudioClip);
        // Letting go here too is what frees the samples; nothing reads the old track after this.
        _currentBGMAudioClip.reset();
    }
    if (fileName.empty()) return;

    _currentBGMAudioClip = audio.LoadClip(BGMPath + fileName);
    source->loop = loop;
    source->SetVolume(_volumeBGM);
    source->SetClip(_currentBGMAudioClip);
    if (_currentBGMAudioClip) {
        const int samples = _currentBGMAudioClip->samples();
        double start = 0.0;
        auto marker = _dictBgmTimeMarker.find(_currentBGMAudioClip->name());
        if (startAtRatio < 0.f && marker != _dictBgmTimeMarker.end()) {
            start = marker->second;
        } else {
            // One sample early, so that a ratio of 1 lands on the last sample rather than one
            // past the end; a ratio of 0 clamps back to the first. Worked in double so long
            // tracks keep whole-sample precision.
            start = RoundHalfToEven(static_cast<double>(samples) * static_cast<double>(startAtRatio) - 1.0);
        }
        source->SetTimeSamples(static_cast<int>(std::clamp(start, 0.0, static_cast<double>(samples))));
    }
    _fadeInScale = 0.f;
    source->Play();
}

void SoundManager::StopBGMTrack() {
    AudioSource* source = _bgmAudioSource.get();
    if (!source) return;
    if (source->clip()) _dictBgmTimeMarker[source->clip()->name()] = source->timeSamples();
    _isBGMFadingOut = false;
    source->Stop();
    source->SetClip(nullptr);
}

std::string SoundManager::BGMName() const {
    const AudioSource* source = _bgmAudioSource.get();
    return source && source->clip() ? source->clip()->name() : std::string();
}

}  // namespace horde
