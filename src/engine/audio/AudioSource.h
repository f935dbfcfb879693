#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace horde {

class AudioSystem;
struct VoiceParams;

/// How a positional source fades with distance from the listener, inside [minDistance,
/// maxDistance]: logarithmic is minDistance / distance; linear falls straight to silence at
/// maxDistance. Both hold full level inside minDistance and stop changing past maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear };

/// Plays clips from a scene object. One main voice plays `clip` (Play, PlayDelayed, Stop,
/// loop, a sample position); one-shot voices overlap on top of it and end with their clip.
///
/// Positions run on real time, not the game's scaled time: sound keeps playing while the game
/// is paused, as it does on a device, and a track's sample position is where the listener
/// actually is in it. The AudioSystem advances every source once a frame at the render stage,
/// so what game code reads in a frame's Update is the position reached by the end of the
/// previous frame, and a sound started in Update has played one frame's time by the next.
///
/// Disabling the component or deactivating its object stops every voice; enabling it again
/// plays `clip` from the start when `playOnAwake` is set.
class AudioSource : public Component {
public:
    /// One-shots beyond this many steal the oldest voice: a burst of clicks must not grow
    /// without bound.
    static constexpr int MaxOneShots = 8;

    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return _clip; }
    /// A different clip stops the main voice and rewinds it; one-shots go on.
    void SetClip(AudioClipPtr clip);

    /// Starts the main voice at the current sample position, or from the start when it was
    /// already playing. Without a clip, or on a disabled source, nothing plays.
    void Play();
    /// Like Play after `seconds` of real time; the source counts as playing while it waits.
    void PlayDelayed(float seconds);
    /// Plays `clip` once over whatever else sounds, at volume × `volumeScale`. `clip` is not
    /// assigned to the source and does not loop. A missing clip plays nothing.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);
    /// Stops every voice and rewinds the main one to sample 0.
    void Stop();

    /// The main voice is playing or waiting on its delay (one-shots do not count).
    bool isPlaying() const { return _state != State::Stopped; }
    /// One-shot voices still sounding.
    int oneShotCount() const { return static_cast<int>(_oneShots.size()); }

    float volume() const { return _volume; }
    /// 0 to 1; values outside are clamped.
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    /// Playback speed, 0 to 3; 0 holds every voice where it is.
    void SetPitch(float pitch);

    /// The main voice's position in frames of the clip (0 without a clip).
    int timeSamples() const;
    /// Clamped to [0, the clip's sample count]; also moves a playing voice.
    void SetTimeSamples(int frame);
    /// The main voice's position in seconds.
    float time() const;
    void SetTime(float seconds);

    /// Volume times the output group's chain: what a voice at volume scale 1 sends before the
    /// listener's distance is applied.
    float outputGain() const;
    /// The distance factor of `mode` at `distance`, from 1 inside `minDistance` downwards.
    static float RolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

    void OnEnable() override;
    void OnDisable() override;

    bool loop = false;
    bool playOnAwake = true;
    /// 0 is flat (the same everywhere, for music and interface sounds), 1 fully positional.
    float spatialBlend = 0.f;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    /// The mixer group the source sends to; empty means the master.
    AudioMixerGroup outputAudioMixerGroup;

private:
    friend class AudioSystem;

    enum class State : std::uint8_t { Stopped, Delayed, Playing };
    struct OneShot {
        AudioClipPtr clip;
        double frame = 0.0;
        float volumeScale = 1.f;
        std::uint64_t voice = 0;
    };

    /// Moves every voice on by `dt` real seconds; called by the AudioSystem.
    void Advance(double dt);
    void StartMainVoice();
    /// What Play and PlayDelayed share: a clip, a live source, a playing voice stopped and rewound.
    bool PrepareToPlay();
    void StopMainVoice();
    VoiceParams Params(float volumeScale) const;

    AudioSystem* _system = nullptr;
    std::size_t _slot = 0;  // index in the system's list

    AudioClipPtr _clip;
    double _frame = 0.0;  // fractional, so pitch and odd frame times lose nothing
    double _delay = 0.0;  // seconds left before a delayed start
    State _state = State::Stopped;
    std::uint64_t _mainVoice = 0;
    float _volume = 1.f;
    float _pitch = 1.f;
    std::vector<OneShot> _oneShots;
};

}  // namespace horde
