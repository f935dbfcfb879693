#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

/// A capture tool on a camera: renders it off-screen at a fixed size and writes the picture to a
/// numbered file. "k" takes one picture; holding "v" takes one per frame. Encoding runs on the
/// main thread; each file is written by a worker thread of its own.
class ScreenRecorder : public Component {
public:
    enum class Format { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

    ~ScreenRecorder() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Asks for one capture at the end of this frame.
    void CaptureScreenshot() { _captureScreenshot = true; }
    /// The next file's full name for a picture of that size, counting on.
    std::string uniqueFilename(int width, int height);
    /// Waits for every file being written (tests, shutdown).
    void WaitForWriters();
    static const char* Extension(Format format);

    int captureWidth = 1080;
    int captureHeight = 1920;
    Ref<SceneObject> hideObject;
    bool optimizeForManyScreenshots = true;
    Format format = Format::PPM;
    std::string folder;
    int counter = 0;

private:
    void Capture();

    struct Writer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Writer> _writers;
    int _rectWidth = 0;  // fixed with the first capture while targets are kept
    int _rectHeight = 0;
    bool _captureScreenshot = false;
    bool _captureVideo = false;
};

}  // namespace horde
