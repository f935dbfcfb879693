#pragma once

#include <string>

namespace horde {

/// The renderer's GLSL. The bodies use only what OpenGL ES 3.0 offers (explicit float
/// literals, no implicit conversions, attribute locations in the source), so the same text
/// builds for `#version 330 core` on the desktop and `#version 300 es` on a phone; only the
/// first lines differ, which `Compose` adds.
class ShaderSources {
public:
    enum class Stage { Vertex, Fragment };
    /// The version line and precision for the target API, then `body`.
    static std::string Compose(const char* body, Stage stage, bool gles);

    static const char* const MeshVertex;
    static const char* const MeshFragment;
    static const char* const SkyVertex;
    static const char* const SkyFragment;
    static const char* const EffectVertex;
    static const char* const EffectFragment;
    static const char* const UiVertex;
    static const char* const UiFragment;
};

}  // namespace horde
