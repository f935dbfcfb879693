#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioVoiceLimiter.h"
#include "engine/core/Result.h"

namespace horde {

/// Sound on a device through OpenAL Soft. It follows the AudioSystem's clock: a voice starts at
/// the frame it is handed and is re-seeked only when OpenAL's own position strays by more than
/// DriftSeconds, since a seek is audible and small drift is not.
///
/// One OpenAL buffer per clip, shared by every voice that plays it and freed once the clip is
/// gone; a fixed pool of OpenAL sources for at most `maxVoices` sounding voices. A voice that
/// finds no free source takes the quietest one's (distance included) or, if it is the quietest,
/// waits silently and takes a source when one frees up; the AudioSystem keeps its time either way.
///
/// Spatial blend below one half plays flat (relative to the listener, at the origin); from one
/// half up the voice is positional with its minimum and maximum distance. Our axes have +z
/// forward and +x right, OpenAL's have -z forward, so z is mirrored on the way in.
///
/// OpenAL has one current context per process: open one backend at a time.
class OpenALBackend final : public AudioBackend {
public:
    static constexpr int DefaultMaxVoices = 32;
    static constexpr double DriftSeconds = 0.15;

    /// Opens `deviceName` (empty for the default device), makes its context current and creates
    /// the source pool. Fails with the reason when no device opens.
    static Result<std::unique_ptr<OpenALBackend>> Open(const std::string& deviceName = {},
                                                       int maxVoices = DefaultMaxVoices);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    bool hasDevice() const override { return true; }
    void StartVoice(std::uint64_t voice, const AudioClipPtr& clip, double frame, const VoiceParams& params) override;
    void UpdateVoice(std::uint64_t voice, double frame, const VoiceParams& params) override;
    void StopVoice(std::uint64_t voice) override;
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;

    /// Voices the AudioSystem has started and not stopped.
    int voiceCount() const { return static_cast<int>(_voices.size()); }
    /// Of those, the ones on an OpenAL source, i.e. audible.
    int soundingCount() const { return _limiter.size(); }
    bool IsSounding(std::uint64_t voice) const { return _limiter.Holds(voice); }
    int maxVoices() const { return static_cast<int>(_allSources.size()); }
    /// The loudness used to rank voices: gain times the distance factor, blended by spatial blend.
    float Loudness(const VoiceParams& params) const;

private:
    struct Voice {
        AudioClipPtr clip;
        unsigned source = 0;  // 0: waiting for a free source
        bool paused = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    OpenALBackend(void* device, void* context, std::vector<unsigned> sources);
    unsigned BufferFor(const AudioClipPtr& clip);
    void Attach(Voice& voice, unsigned source, double frame, const VoiceParams& params);
    void Detach(Voice& voice);
    void Apply(Voice& voice, const VoiceParams& params);

    void* _device;   // ALCdevice*
    void* _context;  // ALCcontext*
    bool _perSourceModel = false;
    glm::vec3 _listener{0.f};
    std::vector<unsigned> _sourcePool;  // free sources
    std::vector<unsigned> _allSources;
    AudioVoiceLimiter _limiter;
    std::unordered_map<std::uint64_t, Voice> _voices;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
};

}  // namespace horde
