#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/UiDrawList.h"

namespace horde {

class FontAtlas;
class MeshLibrary;

/// Per-instance data of a mesh draw: the renderer's world matrix and its material's colours.
struct InstanceData {
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};     // base colour, straight alpha; opaque materials carry alpha 1
    glm::vec4 emission{0.f};  // rgb added after lighting; a = 1 for unlit shaders
};

/// Instances of one mesh drawn with one call: a contiguous range of `RenderFrame::instances`.
struct DrawBatch {
    int mesh = -1;
    int program = 0;           // ShaderSources::MeshProgram
    bool transparent = false;  // premultiplied alpha blending, after every opaque batch
    bool depthWrite = true;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

struct PointLightData {
    glm::vec3 position{0.f};
    float range = 10.f;
    glm::vec3 color{0.f};  // colour times intensity
};

/// A camera-facing quad corner of a line or a particle, world space. `uv` runs 0..1 over a
/// particle; lines carry uv.x = -1 and draw solid.
struct EffectVertex {
    glm::vec3 position{0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};  // straight alpha
};

/// What one camera draws, into the screen or into a named render target.
struct RenderView {
    enum class Clear { Sky, Color, DepthOnly };

    std::string target;         // empty: the scene buffer that is scaled up to the window
    int width = 0, height = 0;  // pixels of the buffer it draws into
    glm::mat4 view{1.f}, projection{1.f};
    glm::vec3 eye{0.f};
    bool orthographic = false;
    Clear clear = Clear::Sky;
    glm::vec4 clearColor{0.f, 0.f, 0.f, 1.f};

    // Lighting, fog and sky as seen from this camera.
    glm::vec3 sunDirection{0.f, -1.f, 0.f};  // the way the light travels
    glm::vec3 sunColor{0.f};
    glm::vec3 ambient{0.4f};
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogStart = 0.f, fogEnd = 1.f;
    glm::vec3 skyTint{1.f};   // 1 is the sky's own colours
    glm::vec4 safeZone{0.f};  // centre x, centre z, radius, 1 when the tint outside is on
    glm::vec4 safeTint{0.f};  // colour and strength of the tint outside the safe circle
    static constexpr int MaxPointLights = 8;
    PointLightData pointLights[MaxPointLights];
    int pointLightCount = 0;

    std::uint32_t firstBatch = 0, batchCount = 0;                // into RenderFrame::batches
    std::uint32_t firstEffectVertex = 0, effectVertexCount = 0;  // into RenderFrame::effects, 6 per quad
};

/// Counts of one frame, for tests and for keeping an eye on the cost of a scene.
struct RenderStats {
    int views = 0;
    int batches = 0;    // instanced mesh draws
    int instances = 0;  // mesh renderers drawn, over all views
    int culled = 0;     // mesh renderers outside a view's frustum or layers
    int triangles = 0;
    int effectQuads = 0;
    int uiQuads = 0;  // rectangles and images, glyphs excluded
    int glyphs = 0;
    int drawCalls = 0;  // filled in by the backend that issued them
};

/// Everything a backend needs for one frame, gathered from the scene by `RenderSystem`. The
/// vectors keep their capacity from frame to frame.
struct RenderFrame {
    int screenWidth = 0, screenHeight = 0;  // drawable pixels
    int renderWidth = 0, renderHeight = 0;  // the scene buffer, scaled up to the screen

    std::vector<RenderView> views;  // off-screen views first, then screen views by camera depth
    std::vector<DrawBatch> batches;
    std::vector<InstanceData> instances;
    std::vector<EffectVertex> effects;
    UiDrawList ui;

    const MeshLibrary* meshes = nullptr;
    FontAtlas* atlas = nullptr;
    RenderStats stats;

    void Clear() {
        views.clear();
        batches.clear();
        instances.clear();
        effects.clear();
        ui.Clear();
        stats = {};
    }
};

}  // namespace horde
