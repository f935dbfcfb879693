#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horde {

class AudioMixer;

/// A handle to one group of a mixer: where a source sends its sound. An empty handle means the
/// mixer's master output. Handles are plain values; the mixer they point into lives as long as
/// the engine's audio system, which outlives every scene object.
class AudioMixerGroup {
public:
    AudioMixerGroup() = default;

    explicit operator bool() const { return _mixer != nullptr; }
    bool operator==(const AudioMixerGroup&) const = default;

    const AudioMixer* mixer() const { return _mixer; }
    /// The group's name, or "" for an empty handle.
    const std::string& name() const;
    /// The linear gain of this group and every group above it; 1 for an empty handle.
    float gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(const AudioMixer* mixer, int index) : _mixer(mixer), _index(index) {}

    const AudioMixer* _mixer = nullptr;
    int _index = -1;
};

/// Groups in a tree under "Master", each with a volume in decibels, and parameters exposed by
/// name that drive a group's volume ("TitleVolume"). 0 dB is the normal level; -80 dB and below
/// is silence (a gain of exactly 0, so a faded-out group really is silent); +20 dB is the top.
class AudioMixer {
public:
    static constexpr float SilenceDecibels = -80.f;
    static constexpr float MaxDecibels = 20.f;

    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return _name; }
    AudioMixerGroup master() const { return {this, 0}; }

    /// Adds a group under `parent` (the master when empty). A name already taken returns the
    /// existing group, so content can ask for its groups without tracking who made them.
    AudioMixerGroup AddGroup(std::string name, AudioMixerGroup parent = {});
    /// The group of that name ("Master" included), or an empty handle.
    AudioMixerGroup FindGroup(std::string_view name) const;

    float volume(AudioMixerGroup group) const;
    /// Sets a group's own volume in decibels, clamped to [SilenceDecibels, MaxDecibels].
    void SetVolume(AudioMixerGroup group, float decibels);
    /// The group's gain multiplied by every gain above it, as a linear factor.
    float EffectiveGain(AudioMixerGroup group) const;

    /// Makes `group`'s volume reachable as `parameter`. Re-exposing a name moves it.
    void ExposeVolume(std::string parameter, AudioMixerGroup group);
    /// Sets an exposed parameter in decibels; false (and nothing changes) when none has that name.
    bool SetFloat(std::string_view parameter, float decibels);
    /// The exposed parameter's value in decibels, or nothing when none has that name.
    std::optional<float> GetFloat(std::string_view parameter) const;

    static float DecibelsToGain(float decibels);

private:
    friend class AudioMixerGroup;

    struct Group {
        std::string name;
        int parent;  // -1 for the master
        float decibels = 0.f;
    };
    struct Exposed {
        std::string parameter;
        int group;
    };

    bool Owns(AudioMixerGroup group) const;

    std::string _name;
    std::vector<Group> _groups;
    std::vector<Exposed> _exposed;
};

}  // namespace horde
