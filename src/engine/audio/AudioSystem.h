#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineService.h"

namespace horde {

class AudioListener;
class AudioSource;
class Engine;

/// The engine's sound: the clip cache, the mixer, every AudioSource, and the backend that
/// makes them heard. At the render stage it moves every source on by the frame's real time;
/// see AudioSource for why real time.
///
/// It starts on the null backend, which keeps every position exactly but has no device; the
/// first sound played on it logs "No audio device: sounds are silent." once.
class AudioSystem : public EngineService {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void OnStage(FrameStage stage, float dt) override;

    /// Installs the output the app chose. Sounding voices are restarted on it where they are.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *_backend; }
    /// Opens the default audio device on OpenAL Soft and plays on it. With `mute`, or when no
    /// device opens, stays on the null backend and logs one warning; the failure is returned for
    /// the caller's information only, since the game runs the same without sound.
    Status UseDeviceBackend(bool mute);

    /// The clip at resource path `path` ("SoundFX/Click (6)"), tried with ".wav" and ".ogg"
    /// unless it names one of them. Decoded once and cached; a missing or undecodable file
    /// logs a warning naming the path and returns null (and is tried again next time, in case
    /// the file appears).
    AudioClipPtr LoadClip(const std::string& path);
    /// Drops the cache's hold on `clip`. Sources still playing it keep it until they let go;
    /// the next LoadClip of its path decodes the file afresh.
    void UnloadClip(const AudioClipPtr& clip);
    std::size_t cachedClipCount() const { return _clips.size(); }

    /// The engine's one mixer; content adds its groups ("SoundFx", "Environment", ...) and
    /// exposes their parameters.
    AudioMixer& mixer() { return _mixer; }

    /// The listener's pose, handed to the backend; the seam for an AudioListener component.
    void SetListener(const glm::vec3& position, const glm::quat& rotation);
    /// The listener whose pose is reported this frame (see AudioListener), or null.
    const AudioListener* activeListener() const;

    std::size_t sourceCount() const { return _sources.size(); }

private:
    friend class AudioListener;
    friend class AudioSource;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void RegisterListener(AudioListener& listener);
    void UnregisterListener(AudioListener& listener);
    std::uint64_t NextVoice();
    /// Every voice start goes through here, so the no-device warning comes once.
    void StartVoice(std::uint64_t voice, const AudioClipPtr& clip, double frame, const VoiceParams& params);

    Engine* _engine;
    std::unique_ptr<AudioBackend> _backend;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
    AudioMixer _mixer{"Master"};
    std::vector<AudioSource*> _sources;  // any order; removal swaps the last one in
    std::vector<AudioListener*> _listeners;
    std::uint64_t _lastVoice = 0;
    bool _warnedSilent = false;
    bool _inStage = false;
};

}  // namespace horde
