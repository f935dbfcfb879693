#pragma once

#include <cstdint>
#include <vector>

namespace horde {

/// 8 bits per channel, rows from the top of the picture down, no padding between rows.
struct PixelImage {
    int width = 0;
    int height = 0;
    int channels = 4;  // 4: red, green, blue, alpha; 3: red, green, blue
    std::vector<std::uint8_t> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, int c)
        : width(w),
          height(h),
          channels(c),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(c)) {}

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(channels);
    }
    /// The same picture without its alpha channel.
    PixelImage ToRgb() const {
        if (channels == 3) return *this;
        PixelImage out(width, height, 3);
        const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                out.pixels[i * 3 + k] = pixels[i * static_cast<std::size_t>(channels) + k];
            }
        }
        return out;
    }
};

}  // namespace horde
