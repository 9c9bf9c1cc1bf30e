// Logging: error, warning and info lines with an optional context object (whose name is
// shown). Lines go to stderr through spdlog; a LogCapture records them for tests, which
// assert exact texts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;     // the message exactly as logged
    std::string context;  // name of the context object, empty when none
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);
    // Console output can be silenced (tests, benchmarks); captures still see every line.
    static void SetConsoleLevel(LogLevel minimum);
    static void SetConsoleEnabled(bool enabled);
};

// Records every line logged while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Has(LogLevel level, std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace Engine
