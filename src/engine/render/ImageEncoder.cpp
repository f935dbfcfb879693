/*
 * Turns raw pixels into PNG or JPEG bytes in memory with stb_image_write. Both encoders run the
 * same check first, so a bad size, channel count or short buffer comes back as a failed Result
 * before stb reads a pixel. stb then hands its output to a callback that grows a local vector,
 * which is moved into the Result.
 */
#include "engine/render/ImageEncoder.h"

#include <algorithm>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace horde {

namespace {

// stb may call this many times for one picture, so each piece goes after the last; `context` is
// the encoder's `out` vector.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

Status Check(const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return Status::Fail("Cannot encode a picture of size " + std::to_string(image.width) + "x" +
                            std::to_string(image.height) + ".");
    }
    if (image.channels != 3 && image.channels != 4) {
        return Status::Fail("Cannot encode a picture with " + std::to_string(image.channels) +
                            " channels; it needs 3 or 4.");
    }
    // Rows are taken as tightly packed: 4x2 with 3 channels needs 24 bytes. A longer buffer passes
    // and its tail is ignored.
    const std::size_t need = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                             static_cast<std::size_t>(image.channels);
    if (image.pixels.size() < need) return Status::Fail("The picture holds fewer bytes than its size says.");
    return Status::Ok();
}

}  // namespace

Result<std::vector<std::uint8_t>> ImageEncoder::EncodePng(const PixelImage& image) {
    if (Status s = Check(image); !s) return Result<std::vector<std::uint8_t>>::Fail(s.error());
    std::vector<std::uint8_t> out;
    const int stride = image.width * image.channels;
    if (!stbi_write_png_to_func(Append, &out, image.width, image.height, image.channels, image.pixels.data(), stride)) {
        return Result<std::vector<std::uint8_t>>::Fail("The PNG encoder failed.");
    }
    return Result<std::vector<std::uint8_t>>::Ok(std::move(out));
}

Result<std::vector<std::uint8_t>> ImageEncoder::EncodeJpeg(const PixelImage& image, int quality) {
    if (Status s = Check(image); !s) return Result<std::vector<std::uint8_t>>::Fail(s.error());
    std::vector<std::uint8_t> out;
    // Clamping turns 0 into 1 and 150 into 100; stb would take a plain 0 as its own default
    // quality.
    if (!stbi_write_jpg_to_func(Append, &out, image.width, image.height, image.channels, image.pixels.data(),
                                std::clamp(quality, 1, 100))) {
        return Result<std::vector<std::uint8_t>>::Fail("The JPEG encoder failed.");
    }
    return Result<std::vector<std::uint8_t>>::Ok(std::move(out));
}

}  // namespace horde
