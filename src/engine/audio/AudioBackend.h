#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace horde {

/// One voice's settings as the AudioSystem hands them to the output, every frame.
struct VoiceParams {
    /// Source volume x one-shot scale x mixer chain, linear. Distance is left to the backend,
    /// which knows the listener.
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
    float spatialBlend = 0.f;
    glm::vec3 position{0.f};
    float minDistance = 1.f;
    float maxDistance = 500.f;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
};

/// Where sound goes. The AudioSystem keeps the clock: it decides when voices start, where they
/// are and when they end, on every backend alike, so game logic that reads positions behaves
/// the same with or without a device. A device backend follows: it starts a voice at the given
/// frame, re-seeks when the reported frame strays from its own (a source was moved with
/// SetTimeSamples), and applies the parameters.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// False when nothing can be heard; the system then warns once that sounds are silent.
    virtual bool hasDevice() const = 0;
    virtual void StartVoice(std::uint64_t voice, const AudioClipPtr& clip, double frame, const VoiceParams& params) = 0;
    /// Once a frame for every sounding voice, after the system moved it to `frame`.
    virtual void UpdateVoice(std::uint64_t voice, double frame, const VoiceParams& params) = 0;
    virtual void StopVoice(std::uint64_t voice) = 0;
    /// Where the ears are; an AudioListener on the active camera will report it each frame.
    virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) { (void)position, (void)rotation; }
};

/// No device: every call is accepted and nothing is heard. Used headless and when no device
/// opens.
class NullAudioBackend final : public AudioBackend {
public:
    bool hasDevice() const override { return false; }
    void StartVoice(std::uint64_t, const AudioClipPtr&, double, const VoiceParams&) override {}
    void UpdateVoice(std::uint64_t, double, const VoiceParams&) override {}
    void StopVoice(std::uint64_t) override {}
};

}  // namespace horde
