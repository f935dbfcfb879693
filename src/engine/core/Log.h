#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace horde {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string message;
};

/// The engine's log: every line goes to stderr and, once opened, to a log file in the data
/// folder. Tests attach a capture to assert on what was said.
class Logger {
public:
    Logger() = default;
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void Write(LogLevel level, std::string_view message);
    /// Appends every later line to `path` (created if missing). False when it cannot be opened.
    bool OpenFile(const std::string& path);
    void SetEchoToStderr(bool echo) { _echo = echo; }
    void SetMinimumEchoLevel(LogLevel level) { _minEcho = level; }

    void AttachCapture(std::vector<LogRecord>* capture) { _capture = capture; }
    /// Lines written at `level` so far.
    int count(LogLevel level) const { return _counts[static_cast<int>(level)]; }
    /// The last error written, for reports.
    const std::string& lastError() const { return _lastError; }

private:
    // Lines may come from worker threads (the screenshot writer); one at a time.
    std::mutex _mutex;
    std::FILE* _file = nullptr;
    std::vector<LogRecord>* _capture = nullptr;
    bool _echo = true;
    LogLevel _minEcho = LogLevel::Info;
    int _counts[3] = {0, 0, 0};
    std::string _lastError;
};

/// Static facade on the current engine's logger; before any engine exists it writes to stderr.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace horde
