#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"
#include "engine/core/Result.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderPart.h"
#include "engine/render/TextRenderer.h"

namespace horde {

class Camera;
class Engine;
class Component;
class Light;
class LineRenderer;
class MeshLibrary;
class MeshRenderer;
class ParticleEffect;
class Renderer;
class SceneObject;

/// The engine's renderer service. At the render stage it gathers what every active camera sees
/// (frustum and layer culling, instanced batches by mesh, opaque front to back then transparent
/// back to front, lights, fog, sky, lines and particles) and the UI, and hands the frame to its
/// backend. Without a backend it does nothing, which is how headless runs skip rendering.
class RenderSystem : public EngineService {
public:
    RenderSystem();
    ~RenderSystem() override;
    void OnStage(FrameStage stage, float dt) override;

    /// The backend that draws from now on (GL, null); null stops rendering. Drop a GL backend
    /// before its window goes: it frees its GPU objects on destruction.
    void SetBackend(std::unique_ptr<Renderer> backend);
    Renderer* backend() const { return _backend.get(); }

    /// A share (0.25 to 1) of the shell's resolution at which the screen's 3D views draw this
    /// frame: a frame-rate governor lowers it while frames run late and raises it back once they
    /// keep time. 1 (the default) draws at the shell's resolution exactly.
    void SetSceneScale(float scale);
    float sceneScale() const { return _sceneScale; }
    static constexpr float MinSceneScale = 0.25f;

    /// Size in pixels of a named render target; a name never sized is DefaultTargetSize square.
    void SetRenderTargetSize(const std::string& name, int width, int height);
    glm::ivec2 renderTargetSize(std::string_view name) const;
    static constexpr int DefaultTargetSize = 512;

    /// How a drawn frame reaches the display: the window's buffer swap. With one set, `Render`
    /// shows the previous frame only once the current one is gathered, just before drawing it,
    /// so the drawing that a software or tiled GPU does after the draw calls have returned runs
    /// alongside the next frame's logic and gathering instead of holding them up. Empty: the
    /// caller shows each frame itself.
    void SetPresenter(std::function<void()> present);
    /// Shows the frame drawn last if it has not been shown yet.
    void PresentPending();

    /// The drawing components list themselves here while they are live (see `RenderPart`), in
    /// the order they became so.
    void Track(Component& component, RenderPart& part);
    void Untrack(RenderPart& part);
    /// Entries of that list, the gaps of parts that left included.
    std::size_t listedParts() const { return _tracked.size(); }

    /// Gathers and draws the current frame; the render stage calls it.
    void Render();
    /// Renders `camera` alone at `width` x `height` and reads the picture back (RGBA, top row
    /// first), whatever its own render target; the window's picture is left alone.
    Result<PixelImage> CaptureCamera(const Camera& camera, int width, int height);
    /// The pixels of the last frame drawn; valid until it is shown.
    Result<PixelImage> ReadPixels();

    /// Gathers the current frame of `engine` into `frame` without drawing it: its views, then
    /// its UI.
    void BuildFrame(Engine& engine, RenderFrame& frame);
    void BuildViews(Engine& engine, RenderFrame& frame);
    void BuildUi(Engine& engine, RenderFrame& frame);
    const RenderFrame& frame() const { return _frame; }
    /// The counts of the last frame drawn (with the backend's draw calls).
    const RenderStats& stats() const;
    TextRenderer& text();

private:
    struct Item {
        int mesh;
        int program;  // ShaderSources::MeshProgram of its surface
        int order;    // opaque draw order: 0 what stands, 1 flat ground under it, 2 paint on the ground
        int layer;
        int triangles;
        bool transparent;
        bool depthWrite;
        float minDistance;  // the renderer's draw distances, 0 when unlimited
        float maxDistance;
        glm::vec3 center;  // world bounds
        glm::vec3 extent;
        InstanceData instance;
    };
    struct Visible {
        std::uint32_t item;
        float depth;
    };
    struct Run {  // visible opaque renderers of one mesh
        std::size_t begin, end;
        int order;
        float nearest;
    };
    void Collect(Engine& engine);
    void CollectMesh(MeshRenderer& renderer);
    void CollectLight(const Light& light);
    void AddView(RenderFrame& frame, const Camera& camera, std::string target, int width, int height, float aspect);
    void AddEffects(RenderFrame& frame, RenderView& view, const glm::mat4& cameraToWorld, const glm::mat4& viewProj);
    void EnsureFonts(Engine& engine);

    std::unique_ptr<Renderer> _backend;
    float _sceneScale = 1.f;
    std::function<void()> _present;
    bool _pending = false;  // a frame drawn and not shown yet
    RenderFrame _frame;
    RenderFrame _captureFrame;
    TextRenderer _text;
    bool _fontsTried = false;
    std::unordered_map<std::string, glm::ivec2> _targetSizes;
    std::set<std::string, std::less<>> _unknownMeshes;  // each named once in the log

    struct Tracked {
        Component* component;  // null where one left; squeezed out later (see CloseGaps)
        RenderPart* part;
    };
    void CloseGaps();
    std::vector<Tracked> _tracked;
    std::size_t _trackedHoles = 0;  // entries of parts that left

    // Reused from frame to frame, so gathering allocates only when the scene grows.
    Engine* _engine = nullptr;
    const MeshLibrary* _meshes = nullptr;  // the engine's, looked up once per frame
    std::vector<Item> _items;
    std::vector<Visible> _visible;
    std::vector<Run> _runs;
    std::vector<const Camera*> _cameras;
    std::vector<const LineRenderer*> _lines;
    std::vector<const ParticleEffect*> _particles;
    std::vector<PointLightData> _points;
    glm::vec3 _sunDirection{0.f, -1.f, 0.f};
    glm::vec3 _sunColor{0.f};
    float _sunStrength = -1.f;
};

}  // namespace horde
