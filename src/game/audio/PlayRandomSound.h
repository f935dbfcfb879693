#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class AudioSource;

/// Ambient sound for a scene object with an AudioSource: while the object is active it plays a
/// random clip of its list, pauses, and plays another, for ever. Each activation starts afresh,
/// initial delay included. All waits run on scaled game time.
class PlayRandomSound : public Component {
public:
    void OnEnable() override;

    int idx() const { return _idx; }
    const AudioClipPtr& currentClip() const { return _currentClip; }

    // --- set per object in the scene ---
    std::vector<AudioClipPtr> _clips;
    bool _randomVolumne = false;
    float _randomMinVolumne = 0.5f;
    float _randomMaxVolumne = 1.0f;
    /// Seconds: the first clip waits a random time up to this; 0.05 or less starts at once.
    float _initDelay = 0.f;
    /// Seconds: the pause after each clip is a random time from half of this up to this.
    float _intervalDelay = 8.f;

private:
    Routine IEPlay();

    Ref<AudioSource> _audioSource;
    int _idx = 0;
    AudioClipPtr _currentClip;
};

}  // namespace horde
