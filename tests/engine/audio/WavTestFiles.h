/*
 * Builds WAV files in memory and on disk for the audio tests. MakeWav writes a 44-byte header and
 * then the ramp from WavTestSample, frame after frame with channels interleaved, so a test can
 * compare decoded values with the same formula. TempResources owns a unique folder; WriteWav
 * passes MakeWav's bytes to Write, which puts them under that folder, where they stay until the
 * object is destroyed.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace horde::test {

/// The 16-bit value the test clips hold at `frame` of `channel`: a ramp that differs per
/// channel, so a decoder that swaps or drops channels is caught.
inline std::int16_t WavTestSample(int frame, int channel) {
    // Values stay within -10000 to 9999 for non-negative arguments, so the cast loses nothing.
    // Channel 0 climbs to 9980 at frame 540 and wraps to -9983 at 541, since 541 * 37 = 20017.
    return static_cast<std::int16_t>((frame * 37 + channel * 1000) % 20000 - 10000);
}

enum class WavEncoding { Pcm8, Pcm16, Pcm24, Float32 };

/// A RIFF/WAVE file of `frames` frames of the test ramp, in the given encoding.
inline std::vector<std::uint8_t> MakeWav(int frequency, int channels, int frames,
                                         WavEncoding encoding = WavEncoding::Pcm16) {
    const int bits = encoding == WavEncoding::Pcm8    ? 8
                     : encoding == WavEncoding::Pcm16 ? 16
                     : encoding == WavEncoding::Pcm24 ? 24
                                                      : 32;
    const int format = encoding == WavEncoding::Float32 ? 3 : 1;
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    const std::uint32_t dataBytes = blockAlign * static_cast<std::uint32_t>(frames);
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // Counts all that follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the data
    // header, then the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<std::uint32_t>(format));
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(frequency));
    u32(static_cast<std::uint32_t>(frequency) * blockAlign);
    u16(blockAlign);
    u16(static_cast<std::uint32_t>(bits));
    tag("data");
    u32(dataBytes);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const std::int16_t v = WavTestSample(f, c);
            switch (encoding) {
                // 8-bit WAV is unsigned with 128 as zero: -10000 >> 8 is -40, stored as 88.
                case WavEncoding::Pcm8: out.push_back(static_cast<std::uint8_t>((v >> 8) + 128)); break;
                case WavEncoding::Pcm16: u16(static_cast<std::uint16_t>(v)); break;
                case WavEncoding::Pcm24: {
                    // Fills the upper two of three bytes and leaves the lowest 0: -1 becomes -256,
                    // written 00 FF FF.
                    const std::uint32_t w = static_cast<std::uint32_t>(static_cast<std::int32_t>(v) * 256);
                    for (int i = 0; i < 3; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
                    break;
                }
                case WavEncoding::Float32: {
                    const float x = static_cast<float>(v) / 32768.f;
                    std::uint32_t w;
                    static_assert(sizeof w == sizeof x);
                    std::memcpy(&w, &x, sizeof w);
                    u32(w);
                    break;
                }
            }
        }
    }
    return out;
}

/// A resource folder of its own under the system's temporary folder, removed with the object.
class TempResources {
public:
    TempResources() {
        std::string pattern = (std::filesystem::temp_directory_path() / "horde-audio-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable data(); on failure _root stays
        // empty.
        if (::mkdtemp(pattern.data())) _root = pattern;
    }
    ~TempResources() {
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing, which from a
        // destructor would end the program.
        if (!_root.empty()) std::filesystem::remove_all(_root, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    const std::string& root() const { return _root; }

    /// Writes `bytes` at `relativePath` ("BGM/Title.wav"), creating its folders.
    void Write(const std::string& relativePath, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path p = std::filesystem::path(_root) / relativePath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteWav(const std::string& relativePath, int frequency, int frames, int channels = 1) const {
        // MakeWav takes channels before frames, the reverse of this method.
        Write(relativePath, MakeWav(frequency, channels, frames));
    }

private:
    std::string _root;
};

}  // namespace horde::test
