/*
 * Owns the backend, the clip cache and the mixer, and holds plain pointers to the sources and
 * listeners, which add and remove themselves. Each render stage first reports the active
 * listener's pose, then advances the sources, which call back into the backend with their new
 * positions. Voices are known to the backend by ids handed out here, and those ids stay the same
 * when the backend is replaced. Scene objects must be gone before the system is destroyed, because
 * a source's destructor still calls it.
 */
#include "engine/audio/AudioSystem.h"

#include <cassert>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace horde {

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The length test has to come first: for a shorter string the subtraction would wrap around
    // and substr would throw.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

AudioSystem::AudioSystem() : _engine(Engine::currentOrNull()), _backend(std::make_unique<NullAudioBackend>()) {
    assert(_engine && "AudioSystem created without an engine: reach it through Engine::Service<AudioSystem>()");
}

AudioSystem::~AudioSystem() {
    assert(_sources.empty() && "AudioSystem destroyed while AudioSources exist: destroy the scene objects first");
}

void AudioSystem::OnStage(FrameStage stage, float dt) {
    // The render stage is handed real time, which is the clock sound plays on.
    if (stage != FrameStage::Render) return;
    // The ears first, so distances this frame are measured from where the camera is now.
    if (const AudioListener* listener = activeListener()) {
        _backend->SetListener(listener->transform().position(), listener->transform().rotation());
    }
    // Unregister reorders _sources, which would break the loop below, so this flag lets it assert
    // that no source is destroyed meanwhile.
    _inStage = true;
    for (AudioSource* source : _sources) source->Advance(static_cast<double>(dt));
    _inStage = false;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    assert(backend && "AudioSystem::SetBackend needs a backend: pass a NullAudioBackend for none");
    // Voices are stopped on the old backend while it still exists, then started on the new one
    // under the same ids and at the same positions. Delayed sources are passed over in both loops,
    // as they have no voice yet.
    for (AudioSource* source : _sources) {
        if (source->_state == AudioSource::State::Playing) _backend->StopVoice(source->_mainVoice);
        for (const auto& shot : source->_oneShots) _backend->StopVoice(shot.voice);
    }
    _backend = std::move(backend);
    for (AudioSource* source : _sources) {
        if (source->_state == AudioSource::State::Playing) {
            StartVoice(source->_mainVoice, source->_clip, source->_frame, source->Params(1.f));
        }
        for (const auto& shot : source->_oneShots) {
            StartVoice(shot.voice, shot.clip, shot.frame, source->Params(shot.volumeScale));
        }
    }
}

AudioClipPtr AudioSystem::LoadClip(const std::string& path) {
    // The key is the path exactly as asked for, so "Click" and "Click.wav" are separate entries
    // even when they resolve to the same file.
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;

    const ResourceStore& store = _engine->resources();
    std::string file;
    if (EndsWith(path, ".wav") || EndsWith(path, ".ogg")) {
        file = store.Resolve(path);
    } else {
        // The order decides the winner: when both files exist, the .wav is used.
        for (const char* ext : {".wav", ".ogg"}) {
            file = store.Resolve(path + ext);
            if (!file.empty()) break;
        }
    }
    if (file.empty()) {
        Log::Warning("Sound clip '" + path + "' was not found in the resources.");
        return nullptr;
    }
    Result<AudioClipPtr> decoded = AudioClip::LoadFile(file);
    if (!decoded) {
        Log::Warning("Sound clip '" + path + "' could not be decoded: " + decoded.error() + ".");
        return nullptr;
    }
    AudioClipPtr clip = std::move(decoded).value();
    // Reached only after a successful decode, so a failure leaves no entry behind and the next
    // call tries again.
    _clips.emplace(path, clip);
    return clip;
}

void AudioSystem::UnloadClip(const AudioClipPtr& clip) {
    if (!clip) return;
    // The cache is keyed by path, so finding a clip means going through the whole map; every path
    // that holds it is dropped.
    std::erase_if(_clips, [&](const auto& entry) { return entry.second == clip; });
}

void AudioSystem::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    _backend->SetListener(position, rotation);
}

Status AudioSystem::UseDeviceBackend(bool mute) {
    if (mute) {
        SetBackend(std::make_unique<NullAudioBackend>());
        // Marks the warning as given, so later voice starts on the null backend do not log a
        // second one.
        _warnedSilent = true;
        Log::Warning("Sound is muted: sounds are silent.");
        return Status::Ok();
    }
    Result<std::unique_ptr<OpenALBackend>> opened = OpenALBackend::Open();
    if (!opened) {
        SetBackend(std::make_unique<NullAudioBackend>());
        _warnedSilent = true;
        Log::Warning("No audio device (" + opened.error() + "): sounds are silent.");
        return Status::Fail(opened.error());
    }
    SetBackend(std::move(opened).value());
    return Status::Ok();
}

const AudioListener* AudioSystem::activeListener() const {
    const AudioListener* best = nullptr;
    bool bestOnCamera = false;
    int bestDepth = 0;
    for (const AudioListener* listener : _listeners) {
        if (!listener->isActiveAndEnabled()) continue;
        const Camera* camera = listener->sceneObject().GetComponent<Camera>();
        if (camera && (!camera->enabled() || !camera->renderTarget.empty())) continue;
        if (camera) {
            // The first eligible camera listener replaces a camera-less one whatever its depth;
            // after that only a strictly lower depth wins. Camera depths 5, 2, 2 in registration
            // order pick the first of the two at depth 2.
            if (!bestOnCamera || camera->depth < bestDepth) {
                best = listener;
                bestOnCamera = true;
                bestDepth = camera->depth;
            }
        } else if (!best) {
            // Without a camera the earliest registered listener holds the place, until a camera
            // listener takes it over.
            best = listener;
        }
    }
    return best;
}

void AudioSystem::RegisterListener(AudioListener& listener) { _listeners.push_back(&listener); }

void AudioSystem::UnregisterListener(AudioListener& listener) { std::erase(_listeners, &listener); }

void AudioSystem::Register(AudioSource& source) {
    source._slot = _sources.size();
    _sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    assert(!_inStage && "AudioSource destroyed while the AudioSystem advances: destroy it through the engine");
    assert(source._slot < _sources.size() && _sources[source._slot] == &source &&
           "AudioSource unregistered from an AudioSystem that does not hold it");
    // Removal takes constant time: taking slot 1 out of four moves the source in slot 3 to slot 1
    // and updates its _slot to match. When the source is itself the last, it is written over
    // itself and then popped.
    AudioSource* last = _sources.back();
    _sources[source._slot] = last;
    last->_slot = source._slot;
    _sources.pop_back();
}

// Incremented before it is returned, so ids start at 1 and 0 stays free to mean no voice, as in an
// idle source's _mainVoice.
std::uint64_t AudioSystem::NextVoice() { return ++_lastVoice; }

void AudioSystem::StartVoice(std::uint64_t voice, const AudioClipPtr& clip, double frame, const VoiceParams& params) {
    if (!_warnedSilent && !_backend->hasDevice()) {
        _warnedSilent = true;
        Log::Warning("No audio device: sounds are silent.");
    }
    _backend->StartVoice(voice, clip, frame, params);
}

}  // namespace horde
