#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace horde {

class AudioClip;
/// Clips are shared: the cache, every source that plays one and the game's own fields hold the
/// same decoded samples, which live until the last holder lets go.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A decoded sound: interleaved signed 16-bit samples, `channels` per frame. Everything is
/// decoded up front because our clips are short effects and a few music tracks, and positions
/// must be exact to the sample for resume points.
///
/// Samples are kept as 16-bit whatever the file held (8-, 24-, 32-bit and float WAVs are
/// converted), because that is the one format every OpenAL implementation takes without an
/// extension.
class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> interleaved);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// A clip is named after its file, without folder or extension ("BGM/Title.ogg" -> "Title").
    const std::string& name() const { return _name; }
    /// Frames per second.
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    /// Length in frames (one sample per channel), the unit of a source's `timeSamples`.
    int samples() const { return _samples; }
    /// Length in seconds.
    float length() const;
    std::span<const std::int16_t> data() const { return _data; }

    /// Decodes a whole file held in memory, recognised by its content: RIFF/WAVE or Ogg Vorbis.
    static Result<AudioClipPtr> Decode(std::span<const std::uint8_t> bytes, std::string name);
    static Result<AudioClipPtr> DecodeWav(std::span<const std::uint8_t> bytes, std::string name);
    static Result<AudioClipPtr> DecodeVorbis(std::span<const std::uint8_t> bytes, std::string name);
    /// Reads and decodes `file`; the clip is named after the file.
    static Result<AudioClipPtr> LoadFile(const std::string& file);

private:
    std::string _name;
    int _frequency;
    int _channels;
    int _samples;
    std::vector<std::int16_t> _data;
};

}  // namespace horde
