/*
 * Turns the bytes of a sound file into an immutable clip of interleaved 16-bit samples. LoadFile
 * reads the file and passes it to Decode, which picks the WAV or Vorbis decoder from the leading
 * tags. The WAV path goes through SDL and changes only the sample format, keeping the file's
 * channel count and rate. Bad input comes back as a failed Result, while the constructor asserts,
 * so decoders must hand it whole frames.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_rwops.h>

#include <cassert>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace horde {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t offset, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, tag, n) == 0;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> interleaved)
    : _name(std::move(name)), _frequency(frequency), _channels(channels), _data(std::move(interleaved)) {
    assert(frequency > 0 && channels > 0 && "AudioClip needs a positive frequency and channel count");
    assert(_data.size() % static_cast<std::size_t>(channels) == 0 &&
           "AudioClip data must hold whole frames: pass channels x frames samples");
    // Set in the body because `_samples` is declared before `_data`, so an initializer would run
    // before the data exists.
    _samples = static_cast<int>(_data.size() / static_cast<std::size_t>(channels));
}

float AudioClip::length() const {
    // Divides in double: past 2^24 frames, about 380 s at 44100 Hz, a float cannot hold every
    // count.
    return static_cast<float>(static_cast<double>(_samples) / static_cast<double>(_frequency));
}

Result<AudioClipPtr> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    // Bytes 4 to 7 hold the RIFF size, so the form tag sits at 8; other RIFF kinds, such as AVI,
    // are refused.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return DecodeWav(bytes, std::move(name));
    if (StartsWith(bytes, 0, "OggS")) return DecodeVorbis(bytes, std::move(name));
    return Result<AudioClipPtr>::Fail("not a WAV or Ogg Vorbis file");
}

Result<AudioClipPtr> AudioClip::DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    // SDL reads every WAV encoding we might meet (PCM of any width, float, ADPCM, mu-law) and
    // needs no SDL_Init for it, so headless runs decode the same files as the game.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Result<AudioClipPtr>::Fail(SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` even on failure, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return Result<AudioClipPtr>::Fail(SDL_GetError());

    SDL_AudioCVT cvt{};
    const int needed =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq);
    if (needed < 0) {
        SDL_FreeWAV(buffer);
        return Result<AudioClipPtr>::Fail(SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate: 1000 bytes of
    // 8-bit audio need at least 2000.
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) *
                                   static_cast<std::size_t>(needed ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    std::size_t bytesOut = length;
    if (needed) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) return Result<AudioClipPtr>::Fail(SDL_GetError());
        bytesOut = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Rounds down to whole frames, as the constructor requires: 4003 bytes of stereo give 1000
    // frames, 2000 samples.
    const std::size_t frameBytes = sizeof(std::int16_t) * spec.channels;
    std::vector<std::int16_t> samples((bytesOut / frameBytes) * spec.channels);
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return Result<AudioClipPtr>::Ok(
        std::make_shared<const AudioClip>(std::move(name), spec.freq, spec.channels, std::move(samples)));
}

Result<AudioClipPtr> AudioClip::LoadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<AudioClipPtr>::Fail("cannot open " + file);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, std::filesystem::path(file).stem().string());
}

}  // namespace horde
