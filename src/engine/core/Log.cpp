/*
 * Sends each message to the current engine's logger, which counts it by level and passes it to the
 * capture list, stderr and the file, as far as each is set up. With no engine, Forward prints
 * straight to stderr and nothing is counted or captured.
 */
#include "engine/core/Log.h"

#include "engine/core/Engine.h"

namespace horde {

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// A string_view need not end in a null byte, so its length is passed as the precision, which
// printf takes as an int.
void WriteLine(std::FILE* f, LogLevel level, std::string_view message) {
    std::fprintf(f, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Forward(LogLevel level, std::string_view message) {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->logger().Write(level, message);
    } else {
        WriteLine(stderr, level, message);
    }
}
}  // namespace

Logger::~Logger() {
    if (_file) std::fclose(_file);
}

void Logger::Write(LogLevel level, std::string_view message) {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_counts[static_cast<int>(level)];
    if (level == LogLevel::Error) _lastError.assign(message);
    if (_capture) _capture->push_back({level, std::string(message)});
    // The minimum level limits stderr only; capture and the file take every level.
    if (_echo && level >= _minEcho) WriteLine(stderr, level, message);
    if (_file) {
        WriteLine(_file, level, message);
        std::fflush(_file);
    }
}

bool Logger::OpenFile(const std::string& path) {
    if (_file) std::fclose(_file);
    // Append mode keeps earlier content. On failure `_file` is null and Write skips the file.
    _file = std::fopen(path.c_str(), "a");
    return _file != nullptr;
}

void Log::Info(std::string_view message) { Forward(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Forward(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Forward(LogLevel::Error, message); }

}  // namespace horde
