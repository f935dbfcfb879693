// Ogg Vorbis decoding for AudioClip. stb_vorbis is compiled here, in a file of its own, because
// its implementation leaves one-letter macros (L, C, R) defined behind it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace horde {

Result<AudioClipPtr> AudioClip::DecodeVorbis(std::span<const std::uint8_t> bytes, std::string name) {
    int error = 0;
    // The decoder reads straight from `bytes` without copying, so they must outlive it.
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) {
        return Result<AudioClipPtr>::Fail("not a readable Ogg Vorbis stream (stb_vorbis error " +
                                          std::to_string(error) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    if (channels <= 0 || info.sample_rate == 0) {
        stb_vorbis_close(v);
        return Result<AudioClipPtr>::Fail("Ogg Vorbis stream without channels or rate");
    }
    std::vector<std::int16_t> samples;
    const unsigned int expected = stb_vorbis_stream_length_in_samples(v);
    // The length is only a reservation hint and is 0 when unknown; the loop below decides the real
    // size.
    if (expected > 0) samples.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(channels));
    // A Vorbis block spans at most 8192 samples and yields up to 4096 per channel. With a smaller
    // buffer stb_vorbis would drop the rest of a frame.
    std::vector<short> block(static_cast<std::size_t>(channels) * 4096);
    for (;;) {
        const int frames =
            stb_vorbis_get_frame_short_interleaved(v, channels, block.data(), static_cast<int>(block.size()));
        if (frames <= 0) break;
        // The call takes its capacity in shorts but returns frames per channel: 1024 stereo frames
        // append 2048 values, and what lies beyond them in `block` is stale.
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
    }
    // `info` is a copy, so its rate stays readable after the close.
    stb_vorbis_close(v);
    return Result<AudioClipPtr>::Ok(std::make_shared<const AudioClip>(
        std::move(name), static_cast<int>(info.sample_rate), channels, std::move(samples)));
}

}  // namespace horde
