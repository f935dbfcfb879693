#pragma once

#include "engine/core/Result.h"
#include "engine/platform/Window.h"

namespace horde {

class Engine;

/// A small scene that exercises the renderer end to end, for checking it by eye: a spinning lit
/// box among the other primitives, a see-through box, point and directional light, fog and sky,
/// a line loop, particles, a top-down camera into a render target shown as a render image, and
/// a few UI shapes and labels.
class RenderDemo {
public:
    static void BuildScene(Engine& engine);
    /// Opens a window and shows the scene until it is closed (or for `frames` frames when
    /// positive); the 3D scene renders at half the drawable's size, as the game does.
    static Status Run(const WindowConfig& config, long frames = 0);
};

}  // namespace horde
