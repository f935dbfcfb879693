/*
 * Keeps a tree of volume groups in one flat vector, where an entry stores its parent's index and
 * entry 0 is the master. A handle is a mixer pointer plus an index, which stays valid because
 * groups are appended and never removed or reordered. Volumes are stored in decibels, and the
 * linear gain is worked out on demand by walking from a group up to the master. Exposed parameters
 * map a name to a group index and write through SetVolume, so they get the same clamping.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace horde {

namespace {
// name() returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoName;
}

const std::string& AudioMixerGroup::name() const {
    return _mixer ? _mixer->_groups[static_cast<std::size_t>(_index)].name : kNoName;
}

float AudioMixerGroup::gain() const { return _mixer ? _mixer->EffectiveGain(*this) : 1.f; }

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) { _groups.push_back({"Master", -1}); }

bool AudioMixer::Owns(AudioMixerGroup group) const {
    return group._mixer == this && group._index >= 0 && static_cast<std::size_t>(group._index) < _groups.size();
}

AudioMixerGroup AudioMixer::AddGroup(std::string name, AudioMixerGroup parent) {
    // Names are unique across the whole tree: an existing group comes back under its old parent,
    // even when a different `parent` is passed.
    if (AudioMixerGroup existing = FindGroup(name)) return existing;
    assert((!parent || Owns(parent)) && "AudioMixer::AddGroup: the parent group belongs to another mixer");
    // The parent already exists, so its index is lower than the new one, and the upward walk in
    // EffectiveGain has to end.
    _groups.push_back({std::move(name), parent ? parent._index : 0});
    return {this, static_cast<int>(_groups.size() - 1)};
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < _groups.size(); ++i) {
        if (_groups[i].name == name) return {this, static_cast<int>(i)};
    }
    return {};
}

float AudioMixer::volume(AudioMixerGroup group) const {
    if (!group) group = master();
    assert(Owns(group) && "AudioMixer::volume: the group belongs to another mixer");
    return _groups[static_cast<std::size_t>(group._index)].decibels;
}

void AudioMixer::SetVolume(AudioMixerGroup group, float decibels) {
    if (!group) group = master();
    assert(Owns(group) && "AudioMixer::SetVolume: the group belongs to another mixer");
    _groups[static_cast<std::size_t>(group._index)].decibels = std::clamp(decibels, SilenceDecibels, MaxDecibels);
}

float AudioMixer::EffectiveGain(AudioMixerGroup group) const {
    if (!group) group = master();
    assert(Owns(group) && "AudioMixer::EffectiveGain: the group belongs to another mixer");
    float gain = 1.f;
    // Gains multiply along the chain: a group at -20 dB under a master at -20 dB gives 0.1 × 0.1 =
    // 0.01. One silent group makes everything below it 0.
    for (int i = group._index; i >= 0; i = _groups[static_cast<std::size_t>(i)].parent) {
        gain *= DecibelsToGain(_groups[static_cast<std::size_t>(i)].decibels);
    }
    return gain;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup group) {
    if (!group) group = master();
    assert(Owns(group) && "AudioMixer::ExposeVolume: the group belongs to another mixer");
    for (auto& e : _exposed) {
        if (e.parameter == parameter) {
            e.group = group._index;
            return;
        }
    }
    _exposed.push_back({std::move(parameter), group._index});
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (const auto& e : _exposed) {
        if (e.parameter != parameter) continue;
        SetVolume({this, e.group}, decibels);
        return true;
    }
    return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    for (const auto& e : _exposed) {
        if (e.parameter == parameter) return _groups[static_cast<std::size_t>(e.group)].decibels;
    }
    return std::nullopt;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Without this case -80 dB would still give 0.0001 rather than true silence.
    if (decibels <= SilenceDecibels) return 0.f;
    return std::pow(10.f, std::min(decibels, MaxDecibels) / 20.f);
}

}  // namespace horde
