// The capture itself renders through OpenGL: run under Xvfb (the test command does) or the GL
// case skips. Naming and numbering need no display.
#include "game/util/ScreenRecorder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/RenderDemo.h"
#include "support/SmallWindow.h"
#include "support/TestWorld.h"

#include <unistd.h>

namespace horde {
namespace {

namespace fs = std::filesystem;

// The process id keeps runs at the same time out of each other's folders. Clearing first removes
// what an earlier process with the same id may have left.
fs::path FreshFolder(const char* name) {
    fs::path p = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Reads the bytes as they are, without skipping whitespace. A file that can't be opened gives an
// empty list, which is why the callers assert a size before they index.
std::vector<std::uint8_t> Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScreenRecorder, NumbersOnAfterThePicturesOfTheSameSizeAndFormat) {
    test::TestWorld world;
    const fs::path data = FreshFolder("horde-recorder");
    world.engine.screen().dataPath = data.string();
    fs::create_directories(data / "screenshots");
    for (const char* existing :
         {"screen_1080x1920_0.ppm", "screen_1080x1920_1.ppm", "screen_1080x1920_0.png", "screen_64x64_0.ppm"}) {
        // One byte is enough, as the numbering goes by the names and not the contents.
        std::ofstream(data / "screenshots" / existing) << "x";
    }
    auto& recorder = world.engine.CreateObject("Camera").AddComponent<ScreenRecorder>();
    EXPECT_EQ(recorder.uniqueFilename(1080, 1920), (data / "screenshots" / "screen_1080x1920_2.ppm").string());
    // Number 2 was handed out but no such file was written, so the second call counts on from
    // memory and not from the folder.
    EXPECT_EQ(recorder.uniqueFilename(1080, 1920), (data / "screenshots" / "screen_1080x1920_3.ppm").string());

    auto& given = world.engine.CreateObject("Camera2").AddComponent<ScreenRecorder>();
    given.folder = (data / "elsewhere").string();
    given.format = ScreenRecorder::Format::JPG;
    EXPECT_EQ(given.uniqueFilename(8, 8), (data / "elsewhere" / "screen_8x8_0.jpg").string())
        << "a folder given starts at 0";
    fs::remove_all(data);
}

TEST(ScreenRecorder, CapturesTheCameraInAllFourFormats) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
    // Declared outside the block below, so the window outlives the engine and the renderer that
    // needs it.
    auto window = test::SmallWindow();
    ASSERT_TRUE(window.ok()) << window.error();
    const fs::path folder = FreshFolder("horde-shots");
    {
        Engine engine;
        engine.logger().SetEchoToStderr(false);
        EventPump events;
        events.Pump(engine.input(), engine.screen(), window.value().get());
        auto renderer = GLRenderer::Create();
        ASSERT_TRUE(renderer.ok()) << renderer.error();
        engine.Service<RenderSystem>().SetBackend(std::move(renderer.value()));
        RenderDemo::BuildScene(engine);
        SceneObject* cameraObject = engine.FindObject("Main Camera");
        ASSERT_NE(cameraObject, nullptr);
        auto& recorder = cameraObject->AddComponent<ScreenRecorder>();
        recorder.captureWidth = 96;
        recorder.captureHeight = 64;
        recorder.folder = folder.string();
        engine.Step(1.f / 60.f);
        // A frame is stepped after each request, before the format changes. The numbers run on
        // across formats: raw gets 0, jpg 1, png 2 and ppm 3.
        for (auto format : {ScreenRecorder::Format::RAW, ScreenRecorder::Format::JPG, ScreenRecorder::Format::PNG,
                            ScreenRecorder::Format::PPM}) {
            recorder.format = format;
            recorder.CaptureScreenshot();
            engine.Step(1.f / 60.f);
        }
        recorder.captureWidth = 500;  // kept targets keep their size
        recorder.CaptureScreenshot();
        engine.Step(1.f / 60.f);
        // The writers may still be busy after the last frame, so the files are read back only
        // after this wait.
        recorder.WaitForWriters();
        // Lets go of the renderer while the engine and the window are still there.
        engine.Service<RenderSystem>().SetBackend(nullptr);
    }
    const auto raw = Bytes((folder / "screen_96x64_0.raw").string());
    // 96 x 64 pixels at three bytes each make 18,432 bytes, with no header.
    ASSERT_EQ(raw.size(), 96u * 64u * 3u);
    std::set<std::uint32_t> colours;
    // Packs the three bytes of a pixel into one number, first byte lowest: 1, 2, 3 becomes
    // 0x030201.
    for (std::size_t i = 0; i + 2 < raw.size(); i += 3) colours.insert(raw[i] | raw[i + 1] << 8 | raw[i + 2] << 16);
    EXPECT_GT(colours.size(), 10u) << "a picture, not one flat colour";
    const auto jpg = Bytes((folder / "screen_96x64_1.jpg").string());
    ASSERT_GE(jpg.size(), 4u);
    // A JPEG file opens with the bytes FF D8.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    const auto png = Bytes((folder / "screen_96x64_2.png").string());
    ASSERT_GE(png.size(), 8u);
    // The first byte of a PNG file is 0x89, so the letters start at index 1.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const auto ppm = Bytes((folder / "screen_96x64_3.ppm").string());
    const std::string header = "P6\n96 64\n255\n";
    // The header is 13 bytes and the pixels follow it: 13 + 18,432 = 18,445 in all.
    ASSERT_EQ(ppm.size(), header.size() + raw.size());
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    EXPECT_TRUE(fs::exists(folder / "screen_96x64_4.ppm")) << "the size of the first capture holds";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace horde
