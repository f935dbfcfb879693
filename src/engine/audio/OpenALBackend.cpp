/*
 * Plays voices on a fixed set of OpenAL sources. StartVoice records a voice and asks the limiter
 * for a slot; with one, Attach binds it to a source, and without one it stays in the map with
 * source 0 until UpdateVoice finds the pool non-empty. Voices with a limiter slot are the ones
 * with a source, and the pool has the rest, so a path that changes one side must change the other.
 * Loudness ranks against the last position given to SetListener.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"

namespace horde {

namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Our +z forward becomes OpenAL's -z forward; x and y stay.
glm::vec3 ToAL(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

bool Flat(const VoiceParams& p) { return p.spatialBlend < 0.5f; }

}  // namespace

Result<std::unique_ptr<OpenALBackend>> OpenALBackend::Open(const std::string& deviceName, int maxVoices) {
    assert(maxVoices >= 1 && "OpenALBackend::Open needs room for at least one voice");
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) return Result<std::unique_ptr<OpenALBackend>>::Fail("no OpenAL device opens");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Result<std::unique_ptr<OpenALBackend>>::Fail("the OpenAL device has no usable context");
    }
    // A device may mix fewer voices than asked; take what it gives.
    std::vector<unsigned> sources;
    sources.reserve(static_cast<std::size_t>(maxVoices));
    // Clears an error left by earlier calls, or the first check in the loop would take it for a
    // failed source.
    alGetError();
    for (int i = 0; i < maxVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        sources.push_back(source);
    }
    if (sources.empty()) {
        // The context has to stop being current before it is destroyed, and the device closes only
        // once it has no context left.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return Result<std::unique_ptr<OpenALBackend>>::Fail("the OpenAL device mixes no voices");
    }
    return Result<std::unique_ptr<OpenALBackend>>::Ok(
        std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context, std::move(sources))));
}

// Members initialise in the header's order: the pool copies the list, _allSources then takes it by
// move, and the limiter counts _allSources. Declaring them in another order would copy an emptied
// list or size the limiter wrongly.
OpenALBackend::OpenALBackend(void* device, void* context, std::vector<unsigned> sources)
    : _device(device),
      _context(context),
      _sourcePool(sources),
      _allSources(std::move(sources)),
      _limiter(static_cast<int>(_allSources.size())) {
    _voices.reserve(_allSources.size() * 4);
    // Each voice picks its own roll-off where the extension is there (OpenAL Soft has it);
    // otherwise everything fades linearly, the one the game's positional sounds use.
    _perSourceModel = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
    if (_perSourceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    for (unsigned s : _allSources) alSourcef(s, AL_ROLLOFF_FACTOR, 1.f);
}

OpenALBackend::~OpenALBackend() {
    // OpenAL refuses to delete a buffer that is still on a source, so the sources let go first,
    // and all of it happens while the context is current.
    for (unsigned s : _allSources) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    alDeleteSources(static_cast<ALsizei>(_allSources.size()), _allSources.data());
    for (auto& [clip, entry] : _buffers) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(_context));
    alcCloseDevice(Dev(_device));
}

// A gain of 0.8 with blend 0.5 and a distance factor of 0.4 gives 0.8 * (0.5 + 0.2) = 0.56; with
// blend 0 distance plays no part.
float OpenALBackend::Loudness(const VoiceParams& p) const {
    const float blend = std::clamp(p.spatialBlend, 0.f, 1.f);
    const float distance = glm::length(p.position - _listener);
    const float fall = AudioSource::RolloffGain(p.rolloff, distance, p.minDistance, p.maxDistance);
    return std::max(0.f, p.gain) * ((1.f - blend) + blend * fall);
}

unsigned OpenALBackend::BufferFor(const AudioClipPtr& clip) {
    // The key is a bare address, which a new clip can reuse after an old one is freed; the expired
    // check keeps it from getting the old clip's sound.
    if (auto it = _buffers.find(clip.get()); it != _buffers.end() && !it->second.clip.expired()) {
        return it->second.buffer;
    }
    // A new clip: first let go of the buffers of clips nobody holds any more. A voice holds its
    // clip, so an expired clip's buffer is on no source.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto data = clip->data();
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, data.data(), static_cast<ALsizei>(data.size_bytes()), clip->frequency());
    _buffers[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

void OpenALBackend::StartVoice(std::uint64_t id, const AudioClipPtr& clip, double frame, const VoiceParams& params) {
    if (!clip || clip->samples() == 0) return;
    assert(!_voices.contains(id) && "OpenALBackend::StartVoice of a voice already started: stop it first");
    Voice& voice = _voices[id];
    voice.clip = clip;
    const AudioVoiceLimiter::Admission admission = _limiter.Admit(id, Loudness(params));
    if (!admission.admitted) return;
    unsigned source = 0;
    if (admission.dropped != 0) {
        // The dropped voice keeps its entry and becomes a waiting one. Its source goes straight to
        // the new voice, past the pool; `voice` stays valid because at() inserts nothing.
        Voice& quietest = _voices.at(admission.dropped);
        source = quietest.source;
        Detach(quietest);
    } else {
        source = _sourcePool.back();
        _sourcePool.pop_back();
    }
    Attach(voice, source, frame, params);
}

void OpenALBackend::UpdateVoice(std::uint64_t id, double frame, const VoiceParams& params) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    Voice& voice = it->second;
    const float loudness = Loudness(params);
    if (!voice.source) {
        // A source came free (a voice ended): the waiting voice comes in where it is now.
        if (_sourcePool.empty()) return;
        // A free source means a free slot, so this admission pushes nobody out; a waiting voice
        // does not displace a sounding one here, however loud it has become.
        if (!_limiter.Admit(id, loudness).admitted) return;
        const unsigned source = _sourcePool.back();
        _sourcePool.pop_back();
        Attach(voice, source, frame, params);
        return;
    }
    _limiter.SetLoudness(id, loudness);
    Apply(voice, params);
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (voice.paused) return;
    if (state == AL_STOPPED) return;  // OpenAL's clock ran a little ahead; the system stops it soon
    ALfloat own = 0.f;
    alGetSourcef(voice.source, AL_SAMPLE_OFFSET, &own);
    const double samples = static_cast<double>(voice.clip->samples());
    double drift = std::abs(static_cast<double>(own) - frame);
    // For a looping clip of 44100 samples at 44100 Hz, positions 44000 and 100 differ by 43900 but
    // lie 200 apart across the loop point, well under the 6615 samples that 0.15 s allows, so no
    // seek.
    if (params.loop) drift = std::min(drift, samples - drift);  // one side of the loop point, the other
    if (drift > DriftSeconds * static_cast<double>(voice.clip->frequency())) {
        alSourcef(voice.source, AL_SAMPLE_OFFSET, static_cast<ALfloat>(frame));
    }
}

void OpenALBackend::StopVoice(std::uint64_t id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    if (it->second.source) {
        const unsigned source = it->second.source;
        Detach(it->second);
        _sourcePool.push_back(source);
    }
    _limiter.Release(id);
    _voices.erase(it);
}

void OpenALBackend::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    // Kept in our own axes, since Loudness measures it against unmirrored voice positions.
    _listener = position;
    const glm::vec3 p = ToAL(position);
    const glm::vec3 at = ToAL(rotation * glm::vec3(0.f, 0.f, 1.f));
    const glm::vec3 up = ToAL(rotation * glm::vec3(0.f, 1.f, 0.f));
    const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALBackend::Attach(Voice& voice, unsigned source, double frame, const VoiceParams& params) {
    voice.source = source;
    voice.paused = false;
    // The buffer of a playing or paused source cannot be changed, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
    Apply(voice, params);
    // An offset set on a stopped source takes effect when it plays.
    alSourcef(source, AL_SAMPLE_OFFSET, static_cast<ALfloat>(std::max(0.0, frame)));
    // Apply leaves a fresh voice with positive pitch unstarted, because `paused` is false, so
    // playback begins only here, after the seek.
    if (params.pitch > 0.f) {
        alSourcePlay(source);
    } else {
        voice.paused = true;
    }
}

// Neither the pool nor the limiter is touched: the caller must pass the source on or give it back.
void OpenALBackend::Detach(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.source = 0;
}

void OpenALBackend::Apply(Voice& voice, const VoiceParams& p) {
    const ALuint s = voice.source;
    alSourcef(s, AL_GAIN, std::max(0.f, p.gain));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Pitch 0 holds a voice where it is; OpenAL takes only positive pitches, so it pauses.
    if (p.pitch > 0.f) {
        alSourcef(s, AL_PITCH, p.pitch);
        // Only a paused voice is played: alSourcePlay on a playing source would start it again
        // from the beginning.
        if (voice.paused) {
            voice.paused = false;
            alSourcePlay(s);
        }
    } else if (!voice.paused) {
        voice.paused = true;
        alSourcePause(s);
    }
    if (Flat(p)) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
        return;
    }
    const glm::vec3 at = ToAL(p.position);
    // The inverse model scales by the reference distance, so 0 is raised to 0.001; the maximum is
    // kept from falling below it.
    const float minDistance = std::max(p.minDistance, 1e-3f);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(s, AL_POSITION, at.x, at.y, at.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, minDistance));
    if (_perSourceModel) {
        alSourcei(s, AL_DISTANCE_MODEL,
                  p.rolloff == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    }
}

}  // namespace horde
