#pragma once

#include "engine/core/Result.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderFrame.h"

namespace horde {

/// A drawing backend. `RenderSystem` gathers each frame from the scene (culling, batching,
/// sorting, the UI's quads) and hands it over; the backend only turns it into pixels.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Draws one frame: the off-screen views into their render targets, the screen views into
    /// the scene buffer (renderWidth x renderHeight) scaled up to the drawable, then the UI at
    /// the drawable's full size. The window shows it at the next buffer swap.
    virtual void Draw(const RenderFrame& frame) = 0;
    /// Draws the frame's single view into an off-screen buffer of the view's size and reads it
    /// back, for screenshots; the window's picture is left alone.
    virtual Result<PixelImage> Capture(const RenderFrame& frame) = 0;
    /// The last frame drawn, at drawable size, RGBA, top row first. Valid until the swap.
    virtual Result<PixelImage> ReadPixels() = 0;
    /// The counts of the last `Draw`, draw calls included.
    virtual const RenderStats& lastStats() const = 0;
};

}  // namespace horde
