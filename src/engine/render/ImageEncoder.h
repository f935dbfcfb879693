#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/PixelImage.h"

namespace horde {

/// Encodes pictures into file formats in memory; the caller writes the bytes where it likes.
class ImageEncoder {
public:
    static Result<std::vector<std::uint8_t>> EncodePng(const PixelImage& image);
    /// `quality` from 1 to 100. JPEG has no alpha: a four-channel picture loses it.
    static Result<std::vector<std::uint8_t>> EncodeJpeg(const PixelImage& image, int quality = DefaultJpegQuality);

    static constexpr int DefaultJpegQuality = 90;
};

}  // namespace horde
