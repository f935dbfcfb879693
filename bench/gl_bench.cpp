// What the GPU takes for each part of a full match frame at 1280 x 720: the 3D views (the scene
// at half size and the minimap), the scene stretched over the window, the HUD, and the whole
// frame with its buffer swap. Each timing waits for the GPU to finish, so under a software
// rasteriser it is the rasterising threads' work (set LP_NUM_THREADS to compare). Needs a display;
// run it under xvfb-run. The minimum of the repetitions is the figure to compare: this kind of
// work is stretched, never shortened, by whatever else the machine does.
#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "support/RunningMatch.h"

using namespace horde;

namespace {

/// A window with the GL backend, and one frame of a running match gathered for it.
struct GlMatchFrame {
    std::unique_ptr<Window> window;  // before the renderer and after it: the context lives here
    std::unique_ptr<GLRenderer> renderer;
    std::unique_ptr<bench::RunningMatch> match;
    RenderFrame frame;       // all of it
    RenderFrame viewsOnly;   // without the HUD
    RenderFrame screenOnly;  // without 3D views: the HUD over a cleared window

    static GlMatchFrame* Get() {
        static std::unique_ptr<GlMatchFrame> made = [] {
            auto f = std::make_unique<GlMatchFrame>();
            WindowConfig config;
            config.vsync = false;
            auto window = Window::Create(config);
            if (!window) return std::unique_ptr<GlMatchFrame>();
            f->window = std::move(window.value());
            auto renderer = GLRenderer::Create();
            if (!renderer) return std::unique_ptr<GlMatchFrame>();
            f->renderer = std::move(renderer.value());
            f->match = std::make_unique<bench::RunningMatch>(1.f, 15.f);
            ScreenState& screen = f->match->engine.screen();
            const glm::ivec2 size = f->window->drawableSize();
            screen.width = size.x;
            screen.height = size.y;
            screen.renderWidth = std::max(size.x / 2, 1);
            screen.renderHeight = std::max(size.y / 2, 1);
            f->match->Step(2);
            f->match->engine.Service<RenderSystem>().BuildFrame(f->match->engine, f->frame);
            f->viewsOnly = f->frame;
            f->viewsOnly.ui.Clear();
            f->screenOnly = f->frame;
            f->screenOnly.views.clear();
            // The first frame uploads the meshes and the glyphs and compiles the shader variants.
            f->renderer->Draw(f->frame);
            glFinish();
            return f;
        }();
        return made.get();
    }
};

GlMatchFrame* Fixture(benchmark::State& state) {
    GlMatchFrame* f = GlMatchFrame::Get();
    if (!f) state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run)");
    return f;
}

void Counters(benchmark::State& state, const RenderFrame& frame) {
    state.counters["triangles"] = frame.stats.triangles;
    state.counters["ui_quads"] = frame.ui.quadCount();
}

void BM_GlViews(benchmark::State& state) {
    GlMatchFrame* f = Fixture(state);
    if (!f) return;
    for (auto _ : state) {
        f->renderer->DrawViews(f->frame);
        glFinish();
    }
    Counters(state, f->frame);
}

// The half-size scene stretched over the window, nothing else.
void BM_GlStretchScene(benchmark::State& state) {
    GlMatchFrame* f = Fixture(state);
    if (!f) return;
    f->renderer->DrawViews(f->frame);
    glFinish();
    for (auto _ : state) {
        f->renderer->DrawScreen(f->viewsOnly);
        glFinish();
    }
}

// The HUD over a cleared window.
void BM_GlHud(benchmark::State& state) {
    GlMatchFrame* f = Fixture(state);
    if (!f) return;
    f->renderer->DrawViews(f->screenOnly);
    glFinish();
    for (auto _ : state) {
        f->renderer->DrawScreen(f->screenOnly);
        glFinish();
    }
    Counters(state, f->screenOnly);
}

void BM_GlWholeFrame(benchmark::State& state) {
    GlMatchFrame* f = Fixture(state);
    if (!f) return;
    for (auto _ : state) {
        f->renderer->Draw(f->frame);
        f->window->SwapBuffers();
        glFinish();
    }
    Counters(state, f->frame);
}

double Min(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK(BM_GlViews)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ComputeStatistics("min", Min);
BENCHMARK(BM_GlStretchScene)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_GlHud)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ComputeStatistics("min", Min);
BENCHMARK(BM_GlWholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ComputeStatistics("min", Min);

BENCHMARK_MAIN();
