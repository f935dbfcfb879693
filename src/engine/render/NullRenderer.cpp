/*
 * Stands in for a drawing backend by copying the frame's counts and remembering its size, from
 * which black pictures are made on request. DrawScreen must have run before ReadPixels can
 * succeed.
 */
#include "engine/render/NullRenderer.h"

namespace horde {

namespace {
PixelImage Black(int width, int height) {
    PixelImage image(width, height, 4);
    // The buffer starts zeroed, so only every fourth byte, the alpha, needs setting to make the
    // black opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}
}  // namespace

void NullRenderer::DrawViews(const RenderFrame&) {}

void NullRenderer::DrawScreen(const RenderFrame& frame) {
    _stats = frame.stats;
    // What a backend would issue: one call per batch, per view's effects, per UI command.
    _stats.drawCalls = frame.stats.batches + static_cast<int>(frame.ui.commands().size());
    // With 5 batches, 3 UI commands and one view with effects this comes to 9.
    for (const RenderView& v : frame.views) _stats.drawCalls += v.effectVertexCount > 0 ? 1 : 0;
    _width = frame.screenWidth;
    _height = frame.screenHeight;
    ++_frames;
}

Result<PixelImage> NullRenderer::Capture(const RenderFrame& frame) {
    if (frame.views.empty()) return Result<PixelImage>::Fail("Nothing to capture: the frame has no view.");
    // Captures leave the frame count and screen size alone, so they do not enable ReadPixels.
    ++_captures;
    _stats = frame.stats;
    return Result<PixelImage>::Ok(Black(frame.views.front().width, frame.views.front().height));
}

Result<PixelImage> NullRenderer::ReadPixels() {
    if (_frames == 0) return Result<PixelImage>::Fail("No frame has been drawn yet.");
    return Result<PixelImage>::Ok(Black(_width, _height));
}

}  // namespace horde
