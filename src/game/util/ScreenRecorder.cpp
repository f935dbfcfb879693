/*
 * Turns key presses and requests into image files. LateUpdate decides whether to shoot, and
 * Capture renders the camera, picks a file name and prepares the bytes on the calling thread, then
 * hands them to a new writer thread. Finished writers are joined during later captures, and the
 * remaining ones when the component is destroyed.
 */
#include "game/util/ScreenRecorder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/RenderSystem.h"

namespace horde {

namespace fs = std::filesystem;

const char* ScreenRecorder::Extension(Format format) {
    switch (format) {
        case Format::RAW: return "raw";
        case Format::JPG: return "jpg";
        case Format::PNG: return "png";
        case Format::PPM: return "ppm";
    }
    return "raw";
}

// Destroying a std::thread that is still joinable terminates the program, so the writers are
// joined before the vector goes. A second call finds the list empty and does nothing.
ScreenRecorder::~ScreenRecorder() { WaitForWriters(); }
void ScreenRecorder::OnDestroy() { WaitForWriters(); }

void ScreenRecorder::WaitForWriters() {
    for (auto& w : _writers) {
        if (w.thread.joinable()) w.thread.join();
    }
    _writers.clear();
}

std::string ScreenRecorder::uniqueFilename(int width, int height) {
    const std::string ext = Extension(format);
    // An empty folder marks the first call: the folder is chosen, created and scanned once, and
    // later calls just count on. A folder set beforehand skips this block and numbers from counter
    // as it stands.
    if (folder.empty()) {
        folder = (fs::path(Application::dataPath().empty() ? "." : Application::dataPath()) / "screenshots").string();
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Numbering goes on after the pictures of this size and format already there.
        const std::string prefix = "screen_" + std::to_string(width) + "x" + std::to_string(height);
        counter = 0;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 is a starts-with test. Three matching pictures leave counter
            // at 3, so the next PPM is screen_1080x1920_3.ppm.
            if (entry.is_regular_file() && name.rfind(prefix, 0) == 0 && entry.path().extension() == "." + ext) {
                ++counter;
            }
        }
    }
    // Even three ints of 11 characters each, with the fixed text, a three-letter extension and the
    // terminator, need 47 bytes, so nothing is cut off.
    char name[64];
    std::snprintf(name, sizeof name, "screen_%dx%d_%d.%s", width, height, counter, ext.c_str());
    ++counter;
    return (fs::path(folder) / name).string();
}

void ScreenRecorder::LateUpdate() {
    // The OR keeps a request made earlier through CaptureScreenshot, which reading the key alone
    // would overwrite.
    _captureScreenshot = _captureScreenshot || Input::GetKeyDown("k");
    _captureVideo = Input::GetKey("v");
    if (!_captureScreenshot && !_captureVideo) return;
    // Cleared before the capture, so a failed attempt is not repeated on the next frame.
    _captureScreenshot = false;
    Capture();
}

void ScreenRecorder::Capture() {
    Camera* camera = sceneObject().GetComponent<Camera>();
    RenderSystem* render = engine().FindService<RenderSystem>();
    if (!camera || !render) {
        Log::Warning("Screenshot skipped: the recorder needs a camera and a renderer.");
        return;
    }
    SceneObject* hidden = hideObject.get();
    // Remembers the earlier state so that an object which was already inactive is not switched on
    // afterwards. It is restored before the error check, so a failed capture does not leave it
    // hidden.
    const bool wasActive = hidden && hidden->activeSelf();
    if (hidden) hidden->SetActive(false);
    // With optimizeForManyScreenshots on, the size of the first capture sticks, and later changes
    // to captureWidth or captureHeight have no effect until it is turned off.
    if (_rectWidth == 0 || !optimizeForManyScreenshots) {
        _rectWidth = captureWidth;
        _rectHeight = captureHeight;
    }
    Result<PixelImage> shot = render->CaptureCamera(*camera, _rectWidth, _rectHeight);
    if (hidden && wasActive) hidden->SetActive(true);
    if (!shot) {
        Log::Error("Screenshot failed: " + shot.error());
        return;
    }
    PixelImage rgb = shot.value().ToRgb();
    const std::string file = uniqueFilename(_rectWidth, _rectHeight);

    std::string header;
    std::vector<std::uint8_t> data;
    switch (format) {
        case Format::PNG:
        case Format::JPG: {
            auto encoded = format == Format::PNG ? ImageEncoder::EncodePng(rgb) : ImageEncoder::EncodeJpeg(rgb);
            if (!encoded) {
                Log::Error("Screenshot could not be encoded: " + encoded.error());
                return;
            }
            data = std::move(encoded.value());
            break;
        }
        case Format::PPM:
            // PPM is this text header followed by the same bytes RAW writes, hence the
            // fall-through. A RAW file carries no size, which can then be read from its name
            // alone.
            header = "P6\n" + std::to_string(rgb.width) + " " + std::to_string(rgb.height) + "\n255\n";
            [[fallthrough]];
        case Format::RAW: data = std::move(rgb.pixels); break;
    }

    // Finished writers are collected here; the rest keep writing their own files.
    for (auto it = _writers.begin(); it != _writers.end();) {
        // The flag is set as the thread's last step, so this join hardly waits and the frame is
        // not held up by a slow disk.
        if (it->done->load()) {
            it->thread.join();
            it = _writers.erase(it);
        } else {
            ++it;
        }
    }
    // The flag is shared between thread and list entry, because entries can move when the vector
    // grows or erases while the thread still needs a fixed address.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The thread owns its name, header and bytes, so it touches no member of the recorder while it
    // runs.
    _writers.push_back({std::thread([file, header = std::move(header), data = std::move(data), done] {
                            std::ofstream out(file, std::ios::binary | std::ios::trunc);
                            out.write(header.data(), static_cast<std::streamsize>(header.size()));
                            out.write(reinterpret_cast<const char*>(data.data()),
                                      static_cast<std::streamsize>(data.size()));
                            // Closing flushes the buffer, so a write that fails this late still
                            // shows in the check below.
                            out.close();
                            if (out) {
                                Log::Info("Wrote screenshot " + file + " of size " + std::to_string(data.size()));
                            } else {
                                Log::Error("Could not write screenshot " + file + ".");
                            }
                            done->store(true);
                        }),
                        done});
}

}  // namespace horde
