#pragma once

#include <string>

namespace horde {

/// The renderer's GLSL. The bodies use only what OpenGL ES 3.0 offers (explicit float
/// literals, no implicit conversions, attribute locations in the source), so the same text
/// builds for `#version 330 core` on the desktop and `#version 300 es` on a phone; only the
/// first lines differ, which `Compose` adds.
///
/// Mesh surfaces, carried in the instance's emission alpha (see `Surface`): lit, unlit, a
/// building (windows on the walls, a deck on the roof, worked out from the box's own size),
/// road paint (dashes or crossing bars; the instance's emission colour fills the gaps), and a
/// ground mark: a soft round shadow (its strength in the emission's red) with a ring of the
/// instance's colour round its rim (the colour's alpha is the ring's opacity; 0 for none), drawn
/// on a flat square that faces up.
class ShaderSources {
public:
    enum class Surface { Lit = 0, Unlit = 1, Building = 2, RoadDashes = 3, RoadBars = 4, GroundMark = 5 };
    /// The build of the mesh shader that draws a surface; batches never mix two.
    enum class MeshProgram { Plain = 0, Building = 1, Road = 2, GroundMark = 3 };
    static constexpr int MeshProgramCount = 4;
    static MeshProgram ProgramFor(Surface surface) {
        if (surface == Surface::Building) return MeshProgram::Building;
        if (surface == Surface::RoadDashes || surface == Surface::RoadBars) return MeshProgram::Road;
        if (surface == Surface::GroundMark) return MeshProgram::GroundMark;
        return MeshProgram::Plain;
    }

    enum class Stage { Vertex, Fragment };
    /// The version line and precision for the target API, then `body`.
    static std::string Compose(const char* body, Stage stage, bool gles);
    /// Whether this build draws through OpenGL ES 3.0 (WebGL 2 in a browser) rather than the
    /// desktop's OpenGL 3.3 core: every shader the renderer builds is composed for it.
#ifdef __EMSCRIPTEN__
    static constexpr bool TargetIsGles = true;
#else
    static constexpr bool TargetIsGles = false;
#endif

    static const char* const MeshVertex;
    static const char* const MeshFragment;
    static const char* const SkyVertex;
    static const char* const SkyFragment;
    static const char* const EffectVertex;
    static const char* const EffectFragment;
    static const char* const UiVertex;
    static const char* const UiFragment;
    static const char* const PresentVertex;
    static const char* const PresentFragment;
};

}  // namespace horde
