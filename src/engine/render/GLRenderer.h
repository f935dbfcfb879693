#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace horde {

/// The OpenGL 3.3 core backend (through libepoxy), kept to what OpenGL ES 3.0 also has: one
/// instanced draw per batch, a scene buffer at the render resolution stretched over the window,
/// and the whole UI from one vertex stream and one glyph atlas.
class GLRenderer : public Renderer {
public:
    /// Needs the window's OpenGL context to be current; fails with the compiler's message when a
    /// shader does not build.
    static Result<std::unique_ptr<GLRenderer>> Create();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    void DrawViews(const RenderFrame& frame) override;
    void DrawScreen(const RenderFrame& frame) override;
    Result<PixelImage> Capture(const RenderFrame& frame) override;
    Result<PixelImage> ReadPixels() override;
    const RenderStats& lastStats() const override;

    /// The driver's name and version, for the log.
    std::string description() const;

private:
    struct Impl;
    explicit GLRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace horde
