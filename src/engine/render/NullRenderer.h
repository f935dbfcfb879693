#pragma once

#include "engine/render/Renderer.h"

namespace horde {

/// A backend that draws nothing and keeps count: what headless runs and tests render with.
/// Its pictures are black, of the size asked for.
class NullRenderer : public Renderer {
public:
    void DrawViews(const RenderFrame& frame) override;
    void DrawScreen(const RenderFrame& frame) override;
    Result<PixelImage> Capture(const RenderFrame& frame) override;
    Result<PixelImage> ReadPixels() override;
    const RenderStats& lastStats() const override { return _stats; }

    int framesDrawn() const { return _frames; }
    int capturesTaken() const { return _captures; }

private:
    RenderStats _stats;
    int _frames = 0;
    int _captures = 0;
    int _width = 0, _height = 0;
};

}  // namespace horde
