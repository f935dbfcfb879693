/*
 * Keeps the playback position of the main voice and of each one-shot itself, and tells the backend
 * when a voice starts, moves or stops. Play and PlayOneShot start a voice at once, while
 * PlayDelayed only sets a timer that Advance runs down. Advance, called by the AudioSystem, then
 * moves the positions on, ends or wraps finished voices and sends fresh parameters. Since the
 * position lives here and not in the backend, it can be read, set and carried over to another
 * backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace horde {

AudioSource::AudioSource() {
    // Registered at construction, like every engine-driven component, so a source on an
    // inactive template object is known before it is first enabled.
    Engine* engine = Engine::currentOrNull();
    assert(engine && "AudioSource created without an engine: create a horde::Engine first");
    _system = &engine->Service<AudioSystem>();
    _system->Register(*this);
    // The cap in PlayOneShot keeps the list within this reservation, so starting a one-shot never
    // reallocates it.
    _oneShots.reserve(MaxOneShots);
}

AudioSource::~AudioSource() {
    Stop();
    _system->Unregister(*this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    // The voice is stopped while the old clip is still held, and the rewind matters because a
    // position in one clip means nothing in the next.
    StopMainVoice();
    _frame = 0.0;
    _clip = std::move(clip);
}

bool AudioSource::PrepareToPlay() {
    if (!_clip) return false;
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source on '" + sceneObject().name() + "'.");
        return false;
    }
    // Only a source that is already playing is rewound. A stopped or delayed one keeps its
    // position, so a SetTimeSamples made before Play decides where it starts.
    if (_state == State::Playing) {
        StopMainVoice();
        _frame = 0.0;
    }
    return true;
}

void AudioSource::Play() {
    if (!PrepareToPlay()) return;
    // Drops a pending delay: Play during the wait starts the sound now instead of adding a second
    // start later.
    _state = State::Stopped;
    _delay = 0.0;
    StartMainVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (!PrepareToPlay()) return;
    _state = State::Delayed;
    _delay = std::max(0.0, static_cast<double>(seconds));
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source on '" + sceneObject().name() + "'.");
        return;
    }
    if (static_cast<int>(_oneShots.size()) >= MaxOneShots) {
        // New shots go to the back and erasing keeps the order, so the front is the oldest.
        _system->backend().StopVoice(_oneShots.front().voice);
        _oneShots.erase(_oneShots.begin());
    }
    OneShot shot{std::move(clip), 0.0, std::max(0.f, volumeScale), _system->NextVoice()};
    _system->StartVoice(shot.voice, shot.clip, 0.0, Params(shot.volumeScale));
    _oneShots.push_back(std::move(shot));
}

void AudioSource::Stop() {
    StopMainVoice();
    _frame = 0.0;
    for (const OneShot& shot : _oneShots) _system->backend().StopVoice(shot.voice);
    _oneShots.clear();
}

void AudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.f, 1.f); }
void AudioSource::SetPitch(float pitch) { _pitch = std::clamp(pitch, 0.f, 3.f); }

int AudioSource::timeSamples() const { return _clip ? static_cast<int>(std::floor(_frame)) : 0; }

void AudioSource::SetTimeSamples(int frame) {
    // The upper bound is one past the last frame. A playing voice put there ends, or wraps to 0
    // when looping, at the next Advance.
    _frame = _clip ? static_cast<double>(std::clamp(frame, 0, _clip->samples())) : 0.0;
}

float AudioSource::time() const {
    return _clip ? static_cast<float>(_frame / static_cast<double>(_clip->frequency())) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    if (!_clip) return;
    const double frame = static_cast<double>(seconds) * static_cast<double>(_clip->frequency());
    _frame = std::clamp(frame, 0.0, static_cast<double>(_clip->samples()));
}

float AudioSource::outputGain() const { return _volume * outputAudioMixerGroup.gain(); }

float AudioSource::RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    // The small floor keeps the logarithmic division defined when minDistance is 0 or negative,
    // and the next line keeps the clamp's bounds in order. With a range of 1 to 11 and a distance
    // of 6, logarithmic gives 1/6 and linear gives 1 - 5/10 = 0.5.
    minDistance = std::max(minDistance, 1e-3f);
    maxDistance = std::max(maxDistance, minDistance);
    const float d = std::clamp(distance, minDistance, maxDistance);
    switch (mode) {
        case AudioRolloffMode::Logarithmic: return minDistance / d;
        case AudioRolloffMode::Linear:
            return maxDistance > minDistance ? 1.f - (d - minDistance) / (maxDistance - minDistance) : 1.f;
    }
    return 1.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::StartMainVoice() {
    _state = State::Playing;
    _mainVoice = _system->NextVoice();
    _system->StartVoice(_mainVoice, _clip, _frame, Params(1.f));
}

void AudioSource::StopMainVoice() {
    // A delayed source has no backend voice yet, so only the Playing state has one to stop.
    if (_state == State::Playing) _system->backend().StopVoice(_mainVoice);
    _state = State::Stopped;
    _delay = 0.0;
    _mainVoice = 0;
}

// Built afresh for each start and update, so changes to the public fields, the mixer or the
// object's position reach sounding voices at the next Advance.
VoiceParams AudioSource::Params(float volumeScale) const {
    VoiceParams p;
    p.gain = outputGain() * volumeScale;
    p.pitch = _pitch;
    p.loop = loop;
    p.spatialBlend = std::clamp(spatialBlend, 0.f, 1.f);
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.rolloff = rolloffMode;
    return p;
}

void AudioSource::Advance(double dt) {
    double mainDt = dt;
    if (_state == State::Delayed) {
        _delay -= dt;
        if (_delay > 0.0) {
            mainDt = 0.0;
        } else {
            // With 0.010 s left and a frame of 0.016 s, _delay becomes -0.006 and the voice moves
            // on by 0.006 s, which keeps delayed starts independent of frame boundaries.
            mainDt = -_delay;  // the part of the frame after the delay ran out is already played
            _delay = 0.0;
            StartMainVoice();
        }
    }
    if (_state == State::Playing) {
        const double samples = static_cast<double>(_clip->samples());
        _frame += mainDt * static_cast<double>(_clip->frequency()) * static_cast<double>(_pitch);
        if (_frame >= samples) {
            if (loop && samples > 0.0) {
                // Keeps the overshoot so a loop does not drift: frame 2300 of a 1000-frame clip
                // becomes 300. The check for an empty clip above avoids a remainder by zero, which
                // is NaN.
                _frame = std::fmod(_frame, samples);
            } else {
                StopMainVoice();
                _frame = 0.0;
            }
        }
        // Checked again because the block above may have just stopped the voice.
        if (_state == State::Playing) _system->backend().UpdateVoice(_mainVoice, _frame, Params(1.f));
    }
    // The index moves on only when nothing was erased, since erasing shifts the next shot into the
    // current place.
    for (std::size_t i = 0; i < _oneShots.size();) {
        OneShot& shot = _oneShots[i];
        shot.frame += dt * static_cast<double>(shot.clip->frequency()) * static_cast<double>(_pitch);
        if (shot.frame >= static_cast<double>(shot.clip->samples())) {
            _system->backend().StopVoice(shot.voice);
            _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        _system->backend().UpdateVoice(shot.voice, shot.frame, Params(shot.volumeScale));
        ++i;
    }
}

}  // namespace horde
