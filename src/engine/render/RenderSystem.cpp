#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderSources.h"

namespace horde {

namespace {

// "_BloodColor" without an alpha of its own (team colours are set with alpha 0) tints by this.
constexpr float DefaultBloodMix = 0.35f;

struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;  // near, for depth from -1 to 1
        planes[5] = r3 - r2;
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Touches(const glm::vec3& center, const glm::vec3& extent) const {
        for (const auto& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, center) + p.w + glm::dot(extent, glm::abs(n)) < 0.f) return false;
        }
        return true;
    }
};

InstanceData MaterialInstance(const Material* m) {
    InstanceData d;
    if (!m) return d;
    glm::vec4 base = m->HasProperty("_Color") ? m->GetColor("_Color") : glm::vec4(1.f);
    if (m->HasProperty("_ColorTint")) base = glm::vec4(glm::vec3(base) * glm::vec3(m->GetColor("_ColorTint")), base.a);
    if (m->HasProperty("_BloodColor")) {
        const glm::vec4 blood = m->GetColor("_BloodColor");
        const float w = blood.a > 0.f ? blood.a : DefaultBloodMix;
        base = glm::vec4(glm::mix(glm::vec3(base), glm::vec3(blood), w), base.a);
    }
    d.color = base;
    if (m->HasProperty("_EmissionColor")) d.emission = glm::vec4(glm::vec3(m->GetColor("_EmissionColor")), 0.f);
    using Surface = ShaderSources::Surface;
    Surface surface = Surface::Lit;
    if (m->shader().starts_with("Unlit")) {
        surface = Surface::Unlit;
    } else if (m->shader() == "Building") {
        surface = Surface::Building;
    } else if (m->shader() == "GroundMark") {
        // The shadow's strength rides in the emission's red; the ring's opacity in the colour's alpha.
        surface = Surface::GroundMark;
    } else if (m->shader() == "RoadDashes" || m->shader() == "RoadBars") {
        surface = m->shader() == "RoadDashes" ? Surface::RoadDashes : Surface::RoadBars;
        // Paint has no glow; the emission slot carries the road's colour between the marks.
        d.emission = glm::vec4(glm::vec3(m->HasProperty("_GapColor") ? m->GetColor("_GapColor") : base), 0.f);
    }
    d.emission.a = static_cast<float>(surface);
    return d;
}

bool IsTransparent(const Material* m) {
    return m && (m->renderMode() == RenderMode::Transparent || m->renderQueue() >= Material::TransparentQueue);
}

/// Whether a renderer is within its own draw distances of the view and not wholly past the fog.
template <typename ItemT>
bool InDrawRange(const ItemT& it, const RenderView& view, float fogLimit) {
    const bool limited = it.minDistance > 0.f || it.maxDistance > 0.f;
    if (view.orthographic) return !limited;
    if (limited) {
        const glm::vec3 d = it.center - view.eye;
        const float squared = glm::dot(d, d);
        if (squared < it.minDistance * it.minDistance) return false;
        if (it.maxDistance > 0.f && squared >= it.maxDistance * it.maxDistance) return false;
    }
    if (fogLimit > 0.f) {
        // The nearest point of the bounds: a ground that stretches past the fog still shows.
        const glm::vec3 nearest = glm::clamp(view.eye, it.center - it.extent, it.center + it.extent);
        const glm::vec3 d = nearest - view.eye;
        if (glm::dot(d, d) > fogLimit * fogLimit) return false;
    }
    return true;
}

}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::OnStage(FrameStage stage, float) {
    if (stage == FrameStage::Render && _backend) Render();
}

void RenderSystem::SetBackend(std::unique_ptr<Renderer> backend) { _backend = std::move(backend); }

void RenderSystem::SetRenderTargetSize(const std::string& name, int width, int height) {
    _targetSizes[name] = glm::ivec2(std::max(width, 1), std::max(height, 1));
}

glm::ivec2 RenderSystem::renderTargetSize(std::string_view name) const {
    for (const auto& [n, size] : _targetSizes) {
        if (n == name) return size;
    }
    return glm::ivec2(DefaultTargetSize);
}

const RenderStats& RenderSystem::stats() const { return _backend ? _backend->lastStats() : _frame.stats; }

TextRenderer& RenderSystem::text() {
    if (!_fontsTried && Engine::currentOrNull()) EnsureFonts(Engine::current());
    return _text;
}

void RenderSystem::EnsureFonts(Engine& engine) {
    if (_fontsTried) return;
    _fontsTried = true;
    if (Status s = _text.LoadDefaultFonts(engine.resources().root()); !s) {
        Log::Warning("Text will not show: " + s.error());
    }
}

void RenderSystem::SetPresenter(std::function<void()> present) {
    _present = std::move(present);
    _pending = false;
}

void RenderSystem::PresentPending() {
    if (!_pending) return;
    _pending = false;
    if (_present) _present();
}

void RenderSystem::Render() {
    if (!_backend) return;
    Engine& engine = Engine::current();
    BuildViews(engine, _frame);
    PresentPending();
    _backend->DrawViews(_frame);
    BuildUi(engine, _frame);
    _backend->DrawScreen(_frame);
    _pending = static_cast<bool>(_present);
}

Result<PixelImage> RenderSystem::ReadPixels() {
    if (!_backend) return Result<PixelImage>::Fail("No renderer is running, so there are no pixels to read.");
    return _backend->ReadPixels();
}

Result<PixelImage> RenderSystem::CaptureCamera(const Camera& camera, int width, int height) {
    if (!_backend) return Result<PixelImage>::Fail("No renderer is running, so nothing can be captured.");
    if (width <= 0 || height <= 0) return Result<PixelImage>::Fail("A capture needs a positive size.");
    Engine& engine = Engine::current();
    _engine = &engine;
    Collect(engine);
    _captureFrame.Clear();
    _captureFrame.screenWidth = _captureFrame.renderWidth = width;
    _captureFrame.screenHeight = _captureFrame.renderHeight = height;
    _captureFrame.meshes = &engine.Service<MeshLibrary>();
    AddView(_captureFrame, camera, std::string(), width, height,
            static_cast<float>(width) / static_cast<float>(height));
    return _backend->Capture(_captureFrame);
}

void RenderSystem::SetSceneScale(float scale) { _sceneScale = std::clamp(scale, MinSceneScale, 1.f); }

void RenderSystem::BuildFrame(Engine& engine, RenderFrame& frame) {
    BuildViews(engine, frame);
    BuildUi(engine, frame);
}

void RenderSystem::BuildViews(Engine& engine, RenderFrame& frame) {
    _engine = &engine;
    frame.Clear();
    const ScreenState& screen = engine.screen();
    frame.screenWidth = std::max(screen.width, 1);
    frame.screenHeight = std::max(screen.height, 1);
    // Follows the drawable within the frame it changes in: a phone turned from portrait to
    // landscape gets a scene buffer of the landscape's shape at once, not the portrait's
    // stretched.
    int sceneWidth = screen.sceneWidth(), sceneHeight = screen.sceneHeight();
    if (_sceneScale < 1.f) {
        sceneWidth = static_cast<int>(std::lround(static_cast<float>(sceneWidth) * _sceneScale));
        sceneHeight = static_cast<int>(std::lround(static_cast<float>(sceneHeight) * _sceneScale));
    }
    frame.renderWidth = std::clamp(sceneWidth, 1, 8192);
    frame.renderHeight = std::clamp(sceneHeight, 1, 8192);
    frame.meshes = &engine.Service<MeshLibrary>();
    frame.atlas = &_text.atlas();

    Collect(engine);
    // Off-screen cameras first, so that the screen's views and the UI can show their targets.
    std::stable_sort(_cameras.begin(), _cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->renderTarget.empty() != b->renderTarget.empty()) return !a->renderTarget.empty();
        return a->depth < b->depth;
    });
    // The scene buffer is stretched over the drawable, so its views take the drawable's shape.
    const float screenAspect = static_cast<float>(frame.screenWidth) / static_cast<float>(frame.screenHeight);
    const std::int64_t frameNumber = engine.time().frameCount;
    for (const Camera* c : _cameras) {
        if (!c->renderTarget.empty() && c->renderInterval > 1 && frameNumber % c->renderInterval != 0) continue;
        if (c->renderTarget.empty()) {
            AddView(frame, *c, std::string(), frame.renderWidth, frame.renderHeight, screenAspect);
        } else {
            const glm::ivec2 size = renderTargetSize(c->renderTarget);
            AddView(frame, *c, c->renderTarget, size.x, size.y,
                    static_cast<float>(size.x) / static_cast<float>(size.y));
        }
    }
}

void RenderSystem::BuildUi(Engine& engine, RenderFrame& frame) {
    EnsureFonts(engine);
    _text.BeginFrame();
    frame.ui.Build(engine, _text);
    frame.stats.uiQuads = frame.ui.quadCount();
    frame.stats.glyphs = frame.ui.glyphCount();
}

void RenderSystem::Collect(Engine& engine) {
    _items.clear();
    _cameras.clear();
    _lines.clear();
    _particles.clear();
    _points.clear();
    _sunColor = glm::vec3(0.f);
    _sunDirection = glm::vec3(0.f, -1.f, 0.f);
    _sunStrength = -1.f;
    _meshes = &engine.Service<MeshLibrary>();
    if (_trackedHoles > 0) CloseGaps();
    for (const Tracked& t : _tracked) {
        Component& c = *t.component;
        switch (t.part->kind()) {
            case RenderPart::Kind::Mesh: CollectMesh(static_cast<MeshRenderer&>(c)); break;
            case RenderPart::Kind::Light: CollectLight(static_cast<const Light&>(c)); break;
            case RenderPart::Kind::Camera: _cameras.push_back(static_cast<const Camera*>(&c)); break;
            case RenderPart::Kind::Line: {
                const auto* line = static_cast<const LineRenderer*>(&c);
                if (line->positionCount() >= 2 && line->width > 0.f && line->color.a > 0.f) _lines.push_back(line);
                break;
            }
            case RenderPart::Kind::Particles: {
                const auto* effect = static_cast<const ParticleEffect*>(&c);
                if (effect->particleCount() > 0) _particles.push_back(effect);
                break;
            }
        }
    }
}

void RenderSystem::Track(Component& component, RenderPart& part) {
    if (part.listed()) return;
    // Gathering closes the gaps every drawn frame; without a renderer nothing gathers, so the
    // list closes them itself before it would grow while half of it is gaps. That keeps it
    // within twice the live parts over any number of matches, at a cost spread over the joins.
    if (_trackedHoles > 0 && 2 * _trackedHoles >= _tracked.size()) CloseGaps();
    part._slot = static_cast<int>(_tracked.size());
    _tracked.push_back({&component, &part});
}

void RenderSystem::Untrack(RenderPart& part) {
    if (!part.listed()) return;
    _tracked[static_cast<std::size_t>(part._slot)] = {nullptr, nullptr};
    part._slot = -1;
    ++_trackedHoles;
}

void RenderSystem::CloseGaps() {
    // In place and in order: effects keep drawing in the order they came, and the list keeps
    // its capacity, so joining again allocates nothing.
    std::size_t kept = 0;
    for (const Tracked& t : _tracked) {
        if (!t.component) continue;
        t.part->_slot = static_cast<int>(kept);
        _tracked[kept++] = t;
    }
    _tracked.resize(kept);
    _trackedHoles = 0;
}

void RenderSystem::CollectLight(const Light& light) {
    const glm::vec3 color = glm::vec3(light.color) * light.intensity;
    if (light.type == Light::Type::Directional) {
        // The brightest sun wins; a scene normally has one.
        const float strength = std::max({color.r, color.g, color.b});
        if (strength > _sunStrength) {
            _sunStrength = strength;
            _sunColor = color;
            _sunDirection = glm::normalize(light.transform().forward());
        }
    } else if (light.range > 0.f) {
        _points.push_back({light.transform().position(), light.range, color});
    }
}

void RenderSystem::CollectMesh(MeshRenderer& renderer) {
    const SceneObject& o = renderer.sceneObject();
    if (renderer.mesh.empty()) return;
    const MeshLibrary& meshes = *_meshes;
    MeshRenderer::RenderCache& cache = renderer._cache;
    if (cache.mesh < 0 || cache.meshName != renderer.mesh) {
        const int id = meshes.Find(renderer.mesh);
        if (id < 0) {
            if (_unknownMeshes.insert(renderer.mesh).second) {
                Log::Warning("No mesh named '" + renderer.mesh + "' (on '" + o.name() +
                             "'); renderers using it are skipped.");
            }
            return;
        }
        cache.meshName = renderer.mesh;
        cache.mesh = id;
    }
    const Material* material = nullptr;
    for (const auto& m : renderer.sharedMaterials) {
        if (m) {
            material = m.get();
            break;
        }
    }
    if (!cache.valid || cache.material != material || (material && cache.stamp != material->stamp())) {
        cache.valid = true;
        cache.material = material;
        cache.stamp = material ? material->stamp() : 0;
        cache.transparent = IsTransparent(material);
        cache.depthWrite = material ? material->depthWrite() : true;
        cache.instance = MaterialInstance(material);
        // The surface kind rides in the emission alpha as a small whole number; it is never
        // negative, so adding a half before truncating rounds it to the nearest.
        cache.program = static_cast<int>(ShaderSources::ProgramFor(
            // NOLINTNEXTLINE(bugprone-incorrect-roundings)
            static_cast<ShaderSources::Surface>(static_cast<int>(cache.instance.emission.a + 0.5f))));
        if (!cache.transparent) cache.instance.color.a = 1.f;
    }
    Item item;
    item.mesh = cache.mesh;
    item.layer = o.layer();
    item.triangles = meshes.mesh(cache.mesh).triangleCount();
    item.transparent = cache.transparent;
    item.depthWrite = cache.depthWrite;
    item.minDistance = renderer.minDrawDistance;
    item.maxDistance = renderer.maxDrawDistance;
    item.instance = cache.instance;
    item.program = cache.program;
    item.instance.model = o.transform().localToWorldMatrix();
    const glm::mat4& m = item.instance.model;
    const glm::vec3 localCenter = 0.5f * (renderer.boundsMin + renderer.boundsMax);
    const glm::vec3 localExtent = 0.5f * (renderer.boundsMax - renderer.boundsMin);
    item.center = glm::vec3(m * glm::vec4(localCenter, 1.f));
    // The box around the turned box: each world axis gathers |m| times the extents.
    const glm::mat3 a(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
    item.extent = a * localExtent;
    // Ground, pavements and slabs lie under everything else and fill most of the screen, so
    // they draw after what stands on them and the depth test spares every pixel covered; paint
    // lies on the ground and comes last, so it wins where the two meet as it did before.
    const bool flat = item.extent.y <= 0.15f && std::max(item.extent.x, item.extent.z) >= 2.f;
    item.order = item.program == static_cast<int>(ShaderSources::MeshProgram::Road) ? 2 : flat ? 1 : 0;
    _items.push_back(item);
}

void RenderSystem::AddView(RenderFrame& frame, const Camera& camera, std::string target, int width, int height,
                           float aspect) {
    RenderView view;
    view.target = std::move(target);
    view.width = width;
    view.height = height;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix(aspect);
    view.eye = camera.transform().position();
    view.orthographic = camera.orthographic;
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox: view.clear = RenderView::Clear::Sky; break;
        case Camera::ClearFlags::SolidColor: view.clear = RenderView::Clear::Color; break;
        case Camera::ClearFlags::DepthOnly: view.clear = RenderView::Clear::DepthOnly; break;
    }
    view.clearColor = camera.backgroundColor;

    const RenderSettings& look = _engine->Service<RenderSettings>();
    view.sunDirection = _sunDirection;
    view.sunColor = _sunColor;
    view.ambient = glm::vec3(look.ambientLight);
    view.fog = look.fog && look.fogEnd > look.fogStart;
    view.fogColor = glm::vec3(look.fogColor);
    view.fogStart = look.fogStart;
    view.fogEnd = look.fogEnd;
    // The sky's tint is authored around mid grey: 0.5 leaves the sky's own colours.
    view.skyTint = look.skybox && look.skybox->HasProperty("_Tint") ? glm::vec3(look.skybox->GetColor("_Tint")) * 2.f
                                                                    : glm::vec3(1.f);
    if (look.safeZoneOn) {
        view.safeZone = glm::vec4(look.safeZoneCenter, look.safeZoneRadius, 1.f);
        view.safeTint = look.outsideTint;
    }

    const glm::mat4 viewProj = view.projection * view.view;
    const Frustum frustum(viewProj);
    const glm::mat4 cameraToWorld = glm::inverse(view.view);
    const glm::vec3 forward = glm::normalize(glm::vec3(cameraToWorld[2]));

    // Point lights: those that reach into the view, nearest first, as many as the shader takes.
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _points.size(); ++i) {
            if (frustum.Touches(_points[i].position, glm::vec3(_points[i].range))) {
                std::swap(_points[kept++], _points[i]);
            }
        }
        const glm::vec3 eye = view.eye;
        auto nearer = [eye](const PointLightData& a, const PointLightData& b) {
            return glm::distance(a.position, eye) < glm::distance(b.position, eye);
        };
        const std::size_t n = std::min<std::size_t>(kept, RenderView::MaxPointLights);
        std::partial_sort(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(n),
                          _points.begin() + static_cast<std::ptrdiff_t>(kept), nearer);
        for (std::size_t i = 0; i < n; ++i) view.pointLights[i] = _points[i];
        view.pointLightCount = static_cast<int>(n);
    }

    // Culling by layer, frustum, draw distance and fog: past the fog's end everything is the
    // fog's colour, which the sky behind it already shows.
    _visible.clear();
    const float fogLimit = view.fog && !view.orthographic ? view.fogEnd : -1.f;
    for (std::uint32_t i = 0; i < _items.size(); ++i) {
        const Item& it = _items[i];
        const bool layerSeen = it.layer < 0 || it.layer >= 32 || ((camera.cullingMask >> it.layer) & 1u);
        if (!layerSeen || !InDrawRange(it, view, fogLimit) || !frustum.Touches(it.center, it.extent)) {
            ++frame.stats.culled;
            continue;
        }
        _visible.push_back({i, glm::dot(it.center - view.eye, forward)});
    }

    // Opaque first: grouped by mesh into instanced batches, nearest batches first so that the
    // depth test rejects what they hide, and what stands before the ground it stands on (inside
    // a batch too: instances draw in order); then transparent ones, farthest first.
    const auto opaqueEnd =
        std::partition(_visible.begin(), _visible.end(), [&](const Visible& v) { return !_items[v.item].transparent; });
    std::sort(_visible.begin(), opaqueEnd, [&](const Visible& a, const Visible& b) {
        const Item &x = _items[a.item], &y = _items[b.item];
        if (x.program != y.program) return x.program < y.program;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.order != y.order) return x.order < y.order;
        // Flat things stack: a pavement on the ground draws before the ground, whatever their
        // centres, so the ground's pixels under it are spared too.
        if (x.order == 1) {
            const float xTop = x.center.y + x.extent.y, yTop = y.center.y + y.extent.y;
            if (xTop != yTop) return xTop > yTop;
        }
        return a.depth < b.depth;
    });
    std::sort(opaqueEnd, _visible.end(), [](const Visible& a, const Visible& b) { return a.depth > b.depth; });

    view.firstBatch = static_cast<std::uint32_t>(frame.batches.size());
    std::vector<Run>& runs = _runs;
    runs.clear();
    const std::size_t opaqueCount = static_cast<std::size_t>(opaqueEnd - _visible.begin());
    for (std::size_t i = 0; i < opaqueCount;) {
        std::size_t j = i + 1;
        const Item& first = _items[_visible[i].item];
        while (j < opaqueCount && _items[_visible[j].item].mesh == first.mesh &&
               _items[_visible[j].item].program == first.program) {
            ++j;
        }
        // One draw per mesh still: what stands comes first inside it, the flat things after,
        // and a run that holds any flat thing draws after the runs that hold none.
        runs.push_back({i, j, _items[_visible[j - 1].item].order, _visible[i].depth});
        i = j;
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.order != b.order ? a.order < b.order : a.nearest < b.nearest;
    });
    auto emit = [&](std::size_t begin, std::size_t end, bool transparent, bool depthWrite) {
        DrawBatch batch;
        batch.mesh = _items[_visible[begin].item].mesh;
        batch.program = _items[_visible[begin].item].program;
        batch.transparent = transparent;
        batch.depthWrite = depthWrite;
        batch.firstInstance = static_cast<std::uint32_t>(frame.instances.size());
        for (std::size_t k = begin; k < end; ++k) {
            const Item& it = _items[_visible[k].item];
            frame.instances.push_back(it.instance);
            frame.stats.triangles += it.triangles;
        }
        batch.instanceCount = static_cast<std::uint32_t>(end - begin);
        frame.stats.instances += static_cast<int>(batch.instanceCount);
        frame.batches.push_back(batch);
    };
    for (const Run& r : runs) emit(r.begin, r.end, false, true);
    for (std::size_t i = opaqueCount; i < _visible.size();) {
        const Item& first = _items[_visible[i].item];
        std::size_t j = i + 1;
        while (j < _visible.size() && _items[_visible[j].item].mesh == first.mesh &&
               _items[_visible[j].item].program == first.program &&
               _items[_visible[j].item].depthWrite == first.depthWrite) {
            ++j;
        }
        emit(i, j, true, first.depthWrite);
        i = j;
    }
    view.batchCount = static_cast<std::uint32_t>(frame.batches.size()) - view.firstBatch;
    frame.stats.batches += static_cast<int>(view.batchCount);

    AddEffects(frame, view, cameraToWorld, viewProj);
    frame.views.push_back(std::move(view));
    ++frame.stats.views;
}

void RenderSystem::AddEffects(RenderFrame& frame, RenderView& view, const glm::mat4& cameraToWorld,
                              const glm::mat4& viewProj) {
    const Frustum frustum(viewProj);
    view.firstEffectVertex = static_cast<std::uint32_t>(frame.effects.size());
    const glm::vec3 right = glm::normalize(glm::vec3(cameraToWorld[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(cameraToWorld[1]));
    const glm::vec3 forward = glm::normalize(glm::vec3(cameraToWorld[2]));
    auto quad = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec4& color, bool solid) {
        const glm::vec2 uv0 = solid ? glm::vec2(-1.f, 0.f) : glm::vec2(0.f, 0.f);
        const glm::vec2 uv1 = solid ? glm::vec2(-1.f, 0.f) : glm::vec2(1.f, 0.f);
        const glm::vec2 uv2 = solid ? glm::vec2(-1.f, 0.f) : glm::vec2(1.f, 1.f);
        const glm::vec2 uv3 = solid ? glm::vec2(-1.f, 0.f) : glm::vec2(0.f, 1.f);
        frame.effects.insert(
            frame.effects.end(),
            {{a, uv0, color}, {b, uv1, color}, {c, uv2, color}, {a, uv0, color}, {c, uv2, color}, {d, uv3, color}});
        ++frame.stats.effectQuads;
    };

    for (const LineRenderer* line : _lines) {
        const auto& p = line->points();
        const std::size_t segments = line->loop ? p.size() : p.size() - 1;
        const float half = 0.5f * line->width;
        for (std::size_t i = 0; i < segments; ++i) {
            const glm::vec3 a = p[i], b = p[(i + 1) % p.size()];
            // A safe circle's outline is mostly off screen: only the pieces in view are sent.
            if (!frustum.Touches(0.5f * (a + b), 0.5f * glm::abs(b - a) + glm::vec3(half))) continue;
            const glm::vec3 dir = b - a;
            // Turned about its own axis to face the camera, so a line on the ground stays
            // visible from the chase camera's low angle.
            const glm::vec3 toCamera = view.orthographic ? -forward : view.eye - 0.5f * (a + b);
            glm::vec3 side = glm::cross(dir, toCamera);
            const float len = glm::length(side);
            if (len < 1e-6f) continue;
            side *= half / len;
            quad(a - side, b - side, b + side, a + side, line->color, true);
        }
    }
    for (const ParticleEffect* effect : _particles) {
        for (const ParticleEffect::Particle& particle : effect->particles()) {
            if (!view.orthographic && glm::dot(particle.position - view.eye, forward) <= 0.f) continue;
            const glm::vec4 color = effect->ColorAt(particle.age);
            if (color.a <= 0.f) continue;
            const float half = 0.5f * effect->SizeAt(particle.age);
            const glm::vec3 r = right * half, u = up * half, c = particle.position;
            quad(c - r - u, c + r - u, c + r + u, c - r + u, color, false);
        }
    }
    view.effectVertexCount = static_cast<std::uint32_t>(frame.effects.size()) - view.firstEffectVertex;
}

}  // namespace horde
