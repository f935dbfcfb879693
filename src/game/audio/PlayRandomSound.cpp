/*
 * Runs an endless routine that picks a clip, plays it through the object's AudioSource, and waits
 * out its length plus a pause. Enabling starts it only with a source and at least one clip.
 */
#include "game/audio/PlayRandomSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace horde {

namespace {
// An initial delay this short is not worth a routine wait of its own.
constexpr float NoWaitInitDelay = 0.05f;
}  // namespace

void PlayRandomSound::OnEnable() {
    _audioSource = sceneObject().GetComponent<AudioSource>();
    if (!_audioSource || _clips.empty()) return;
    StartRoutine(IEPlay());
}

Routine PlayRandomSound::IEPlay() {
    if (_initDelay < 0.f) {
        _initDelay = 0.f;
    } else if (_initDelay > NoWaitInitDelay) {
        co_await WaitSeconds{Random::Range(0.f, _initDelay)};
    }
    while (true) {
        _idx = Random::Range(0, static_cast<int>(_clips.size()));
        _currentClip = _clips[static_cast<std::size_t>(_idx)];
        AudioSource* source = _audioSource.get();
        if (_currentClip && source) {
            source->SetClip(_currentClip);
            if (_randomVolumne) {
                source->SetVolume(Random::Range(_randomMinVolumne, _randomMaxVolumne));
            }
            source->Play();
            // A 3 second clip with a delay of 8 brings the next pick after 7 to 11 seconds.
            co_await WaitSeconds{_currentClip->length() + Random::Range(_intervalDelay * 0.5f, _intervalDelay)};
        } else {
            // An empty slot must wait too, or the loop could spin without giving control back.
            co_await WaitSeconds{Random::Range(_intervalDelay * 0.5f, _intervalDelay)};
        }
    }
}

}  // namespace horde
