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

    /// Draws a frame's views: the off-screen ones into their render targets, the screen's into
    /// the scene buffer (renderWidth x renderHeight). The GPU may go on drawing after this
    /// returns, while the caller gathers the UI.
    virtual void DrawViews(const RenderFrame& frame) = 0;
    /// Then the window's picture: the scene buffer scaled up to the drawable (when a screen view
    /// drew) and the UI over it at the drawable's full size. The window shows it at the next
    /// buffer swap.
    virtual void DrawScreen(const RenderFrame& frame) = 0;
    /// Both halves of a frame gathered whole.
    void Draw(const RenderFrame& frame) {
        DrawViews(frame);
        DrawScreen(frame);
    }
    /// Draws the frame's single view into an off-screen buffer of the view's size and reads it
    /// back, for screenshots; the window's picture is left alone.
    virtual Result<PixelImage> Capture(const RenderFrame& frame) = 0;
    /// The last frame drawn, at drawable size, RGBA, top row first. Valid until the swap.
    virtual Result<PixelImage> ReadPixels() = 0;
    /// The counts of the last `Draw`, draw calls included.
    virtual const RenderStats& lastStats() const = 0;
};

}  // namespace horde
