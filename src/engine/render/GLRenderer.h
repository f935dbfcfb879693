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

    /// Where a frame's pixels go. With timing on, the GPU is waited for after each pass and the
    /// wall time since the last wait added to that pass: the passes then run one after the other
    /// instead of overlapping, so their sum is more than a frame takes, but each one's share is
    /// its own. Milliseconds summed over `frames`.
    struct PassTimes {
        int frames = 0;
        double offscreenViews = 0.0;  // render targets (the minimap)
        double opaque = 0.0;          // the 3D view's opaque meshes (ground, buildings, units)
        double sky = 0.0;             // the sky over what the meshes left empty
        double blended = 0.0;         // see-through meshes: ground shadows and rings, faded buildings
        double effects = 0.0;         // lines and particles
        double stretch = 0.0;         // the scene buffer scaled up over the window
        double ui[4] = {};  // the UI by shader (UiProgram): panels, render images, splashes and vignettes, text
        int uiDraws[4] = {};
        double uiPixels[4] = {};  // the quads' areas, summed: overdraw included
        /// The 3D view's mesh draws by mesh, the costliest first once sorted by the reader.
        struct Mesh {
            int mesh = -1;
            int program = 0;
            double ms = 0.0;
            long instances = 0;
        };
        static constexpr int MaxMeshes = 32;
        Mesh meshes[MaxMeshes];
    };
    void SetPassTiming(bool on);
    const PassTimes& passTimes() const;
    /// The scene buffer's size as last drawn (0 x 0 before the first screen view).
    glm::ivec2 sceneBufferSize() const;

    /// The context was lost (a phone's browser drops it in the background or short of memory):
    /// every GL object is gone with it, so this renderer must neither draw nor delete anything
    /// any more. Drop it and create a fresh one when the context is back.
    void ForgetContext();

private:
    struct Impl;
    explicit GLRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace horde
