#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/SaveRecordsSwap.h"

namespace horde::test {

/// A fresh engine per test: fixed frame time, seeded random source, the shipped resources, and
/// a capture of everything logged. The save records and their store are put back as the world
/// found them when it goes, so a test may change them freely.
class TestWorld {
public:
    static constexpr float FrameTime = 1.f / 60.f;

    explicit TestWorld(std::uint32_t seed = 1) {
        engine.resources().SetRoot(HORDE_TEST_RESOURCES);
        engine.random().Seed(seed);
        engine.logger().SetEchoToStderr(false);
        engine.logger().AttachCapture(&log);
    }
    ~TestWorld() { engine.logger().AttachCapture(nullptr); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(FrameTime);
    }
    /// Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / FrameTime + 0.5)); }

    bool Logged(LogLevel level, const std::string& text) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const LogRecord& r) { return r.level == level && r.message == text; });
    }
    int CountLogged(LogLevel level) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const LogRecord& r) { return r.level == level; }));
    }

private:
    SaveRecordsSwap _saveRecords;  // first in, last out: restored once the engine is gone

public:
    std::vector<LogRecord> log;
    Engine engine;
};

}  // namespace horde::test
