// Renders through the real OpenGL backend. Needs a display: run the tests under Xvfb, e.g.
//   xvfb-run -a build/horde_tests --gtest_filter='GLRenderer*:Window*'
// where Mesa's software renderer (llvmpipe) draws. Without DISPLAY the GL cases skip.
#include "engine/render/GLRenderer.h"

#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/RenderDemo.h"
#include "support/SmallWindow.h"

namespace horde {
namespace {

int DistinctColours(const PixelImage& image) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += static_cast<std::size_t>(image.channels)) {
        seen.insert(static_cast<std::uint32_t>(image.pixels[i]) | static_cast<std::uint32_t>(image.pixels[i + 1]) << 8 |
                    static_cast<std::uint32_t>(image.pixels[i + 2]) << 16);
    }
    return static_cast<int>(seen.size());
}

/// An engine that draws through the real GL backend into the small test window, its 3D scene at
/// half the window's size as the game draws it. Declared after the window, so the GPU objects go
/// while the context lives.
class GLWorld {
public:
    GLWorld() = default;
    GLWorld(const GLWorld&) = delete;
    GLWorld& operator=(const GLWorld&) = delete;
    ~GLWorld() {
        if (render) render->SetBackend(nullptr);
    }

    /// Empty on success, else why the renderer could not start.
    std::string Open(Window& window) {
        EventPump events;
        events.Pump(engine.input(), engine.screen(), &window);
        width = engine.screen().width;
        height = engine.screen().height;
        Application::SetResolution(width / 2, height / 2, false);
        auto renderer = GLRenderer::Create();
        if (!renderer.ok()) return renderer.error();
        render = &engine.Service<RenderSystem>();
        render->SetBackend(std::move(renderer.value()));
        return {};
    }

    /// A camera that clears to one colour, with nothing else in view.
    Camera& PlainCamera(glm::vec4 color) {
        Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
        camera.clearFlags = Camera::ClearFlags::SolidColor;
        camera.backgroundColor = color;
        return camera;
    }

    Engine engine;
    RenderSystem* render = nullptr;
    int width = 0, height = 0;
};

TEST(GLRenderer, DrawsTheDemoSceneAndReadsItBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
    auto window = test::SmallWindow();
    ASSERT_TRUE(window.ok()) << window.error();
    {
        GLWorld gl;
        const std::string failed = gl.Open(*window.value());
        ASSERT_TRUE(failed.empty()) << failed;
        Engine& engine = gl.engine;
        RenderSystem& render = *gl.render;
        RenderDemo::BuildScene(engine);
        for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);

        auto frame = render.ReadPixels();
        ASSERT_TRUE(frame.ok()) << frame.error();
        EXPECT_EQ(frame.value().width, engine.screen().width);
        EXPECT_EQ(frame.value().height, engine.screen().height);
        EXPECT_GT(DistinctColours(frame.value()), 50) << "sky, lit shapes, fog and UI are not one flat colour";
        // The twenty-odd posts share one draw; the whole frame stays a handful of calls (a dozen
        // meshes, the sky and the effects in two views, the stretch, four UI runs).
        EXPECT_LT(render.stats().drawCalls, 22);
        EXPECT_GT(render.stats().glyphs, 0);

        auto png = ImageEncoder::EncodePng(frame.value());
        ASSERT_TRUE(png.ok()) << png.error();
        EXPECT_EQ(png.value()[1], 'P');
        auto jpeg = ImageEncoder::EncodeJpeg(frame.value().ToRgb());
        ASSERT_TRUE(jpeg.ok()) << jpeg.error();
        EXPECT_EQ(jpeg.value()[0], 0xFF);
        EXPECT_EQ(jpeg.value()[1], 0xD8);

        const Camera* camera = engine.FindObject("Main Camera")->GetComponent<Camera>();
        auto shot = render.CaptureCamera(*camera, 108, 192);
        ASSERT_TRUE(shot.ok()) << shot.error();
        EXPECT_EQ(shot.value().width, 108);
        EXPECT_EQ(shot.value().height, 192);
        EXPECT_GT(DistinctColours(shot.value()), 20);
        // Top row first: a camera looking at the horizon has sky at the top, ground below.
        const std::uint8_t* top = shot.value().At(54, 2);
        const std::uint8_t* bottom = shot.value().At(54, 189);
        EXPECT_GT(top[2], bottom[2]) << "the sky is bluer than the ground";
    }
}

TEST(GLRenderer, StretchesTheHalfSizeSceneOverTheWholeWindowInItsOwnColours) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
    auto window = test::SmallWindow();
    ASSERT_TRUE(window.ok()) << window.error();
    {
        GLWorld gl;
        const std::string failed = gl.Open(*window.value());
        ASSERT_TRUE(failed.empty()) << failed;
        Engine& engine = gl.engine;
        RenderSystem& render = *gl.render;
        const int width = gl.width, height = gl.height;
        // Red, green and blue all differ, so a swapped byte order shows.
        gl.PlainCamera(glm::vec4(0.8f, 0.4f, 0.1f, 1.f));
        for (int i = 0; i < 2; ++i) engine.Step(1.f / 60.f);

        auto frame = render.ReadPixels();
        ASSERT_TRUE(frame.ok()) << frame.error();
        struct Probe {
            int x, y;
            const char* why;
        };
        const Probe probes[] = {
            {width / 2, height / 2, "the middle"},
            {1, 1, "the top-left corner: the stretch starts at the window's edge"},
            {width - 2, height - 2, "the bottom-right corner: the picture is not left at its own size"},
            {width - 2, 1, "the top-right corner"},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.why);
            const std::uint8_t* px = frame.value().At(p.x, p.y);
            EXPECT_NEAR(px[0], 204, 2);
            EXPECT_NEAR(px[1], 102, 2);
            EXPECT_NEAR(px[2], 26, 2);
        }
    }
}

TEST(GLRenderer, DrawsAVignetteThatLeavesTheMiddleClearAndThickensToTheCorners) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
    auto window = test::SmallWindow();
    ASSERT_TRUE(window.ok()) << window.error();
    {
        GLWorld gl;
        const std::string failed = gl.Open(*window.value());
        ASSERT_TRUE(failed.empty()) << failed;
        Engine& engine = gl.engine;
        RenderSystem& render = *gl.render;
        const int width = gl.width, height = gl.height;
        gl.PlainCamera(glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
        Canvas& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
        SceneObject& cover = engine.CreateObject("Cover", &canvas.transform());
        cover.AddComponent<RectTransform>().Stretch();
        Image& tint = cover.AddComponent<Image>();
        tint.sprite = "UI/Vignette";
        tint.color = glm::vec4(1.f, 0.f, 0.f, 1.3f);  // the blood cover's alpha passes 1 near death
        for (int i = 0; i < 2; ++i) engine.Step(1.f / 60.f);

        auto frame = render.ReadPixels();
        ASSERT_TRUE(frame.ok()) << frame.error();
        const std::uint8_t* middle = frame.value().At(width / 2, height / 2);
        EXPECT_NEAR(middle[0], 51, 2) << "the middle shows the scene untouched";
        EXPECT_NEAR(middle[1], 102, 2);
        EXPECT_NEAR(middle[2], 153, 2);
        const std::uint8_t* halfway = frame.value().At(width / 2 + width / 8, height / 2);
        EXPECT_NEAR(halfway[0], 51, 2) << "a quarter of the way out is still clear";
        const std::uint8_t* corner = frame.value().At(1, 1);
        EXPECT_GT(corner[0], 240) << "the corners take the full tint";
        EXPECT_LT(corner[2], 15);
        const std::uint8_t* edge = frame.value().At(1, height / 2);
        EXPECT_GT(edge[0], middle[0] + 80) << "the sides are tinted";
        EXPECT_LT(edge[0], corner[0] + 1) << "less than the corners";
    }
}

TEST(Window, FailsWithAPlainReasonWithoutADisplay) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    Saved saved[] = {{"DISPLAY", {}, false}, {"WAYLAND_DISPLAY", {}, false}, {"SDL_VIDEODRIVER", {}, false}};
    for (Saved& s : saved) {
        if (const char* v = std::getenv(s.name)) {
            s.value = v;
            s.set = true;
        }
        unsetenv(s.name);
    }
    auto window = Window::Create(WindowConfig{});
    for (const Saved& s : saved) {
        if (s.set) setenv(s.name, s.value.c_str(), 1);
    }
    ASSERT_FALSE(window.ok());
    EXPECT_NE(window.error().find("no display"), std::string::npos) << window.error();
    // The reason alone: the game's message already says it cannot open a window.
    EXPECT_EQ(window.error().find("open a window"), std::string::npos) << window.error();
}

}  // namespace
}  // namespace horde
