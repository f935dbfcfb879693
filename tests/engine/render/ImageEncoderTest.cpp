/*
 * Checks encoded pictures by the bytes at their start and end instead of decoding them, and checks
 * that pictures whose data does not fit their description come back as failed results. The inputs
 * are computed in memory, so the tests need no picture files.
 */
#include "engine/render/ImageEncoder.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

// The mask wraps sums past 255 back to the range of a byte. Pixel (4, 2) gets 28 + 6 = 34 in
// channel 0 and 134 in channel 2; channel 3 is a constant 255.
PixelImage Gradient(int w, int h, int channels) {
    PixelImage image(w, h, channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                // A test image is small: the index never overflows an int.
                // NOLINTNEXTLINE(bugprone-misplaced-widening-cast)
                image.pixels[static_cast<std::size_t>((y * w + x) * channels + c)] =
                    static_cast<std::uint8_t>(c == 3 ? 255 : (x * 7 + y * 3 + c * 50) & 0xFF);
            }
        }
    }
    return image;
}

TEST(ImageEncoder, WritesPngAndJpegSignatures) {
    for (int channels : {3, 4}) {
        const PixelImage image = Gradient(32, 16, channels);
        auto png = ImageEncoder::EncodePng(image);
        ASSERT_TRUE(png.ok()) << png.error();
        const std::uint8_t pngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The comparison below reads eight bytes from the result, so a shorter one must stop the
        // test here.
        ASSERT_GT(png.value().size(), sizeof pngMagic);
        EXPECT_TRUE(std::equal(std::begin(pngMagic), std::end(pngMagic), png.value().begin()))
            << channels << " channels";

        auto jpeg = ImageEncoder::EncodeJpeg(image);
        ASSERT_TRUE(jpeg.ok()) << jpeg.error();
        const auto& j = jpeg.value();
        ASSERT_GT(j.size(), 4u);
        EXPECT_EQ(j[0], 0xFF);
        EXPECT_EQ(j[1], 0xD8);  // start of image
        EXPECT_EQ(j[j.size() - 2], 0xFF);
        EXPECT_EQ(j[j.size() - 1], 0xD9);  // end of image
    }
}

TEST(ImageEncoder, RefusesPicturesThatDoNotAddUp) {
    PixelImage empty;
    EXPECT_FALSE(ImageEncoder::EncodePng(empty).ok());
    PixelImage shortBuffer = Gradient(8, 8, 4);
    // The picture still claims 8 x 8 x 4 = 256 bytes, so the encoder has to compare the buffer
    // with the dimensions before reading.
    shortBuffer.pixels.resize(10);
    EXPECT_FALSE(ImageEncoder::EncodeJpeg(shortBuffer).ok());
    PixelImage twoChannels(4, 4, 2);
    EXPECT_FALSE(ImageEncoder::EncodePng(twoChannels).ok());
}

TEST(ImageEncoder, DropsAlphaForRgbBuffers) {
    const PixelImage rgba = Gradient(5, 3, 4);
    const PixelImage rgb = rgba.ToRgb();
    ASSERT_EQ(rgb.pixels.size(), 5u * 3u * 3u);
    // The last pixel, index 14, starts at byte 56 with four channels and byte 42 with three; a
    // wrong stride shows here.
    EXPECT_EQ(rgb.At(4, 2)[0], rgba.At(4, 2)[0]);
    EXPECT_EQ(rgb.At(4, 2)[2], rgba.At(4, 2)[2]);
}

}  // namespace
}  // namespace horde
