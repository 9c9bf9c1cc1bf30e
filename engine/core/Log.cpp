/*
 * Hands each log line to every live LogCapture first and then, if the console settings let it
 * through, to a stderr logger. The list of captures and the console settings are function-local
 * statics, built on first use, so logging also works while other globals are still being
 * constructed. Captures enter and leave the list in their constructor and destructor, and Write is
 * the one place where all levels meet.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Object.h"

namespace Engine {
namespace {
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
struct ConsoleState {
    bool enabled = true;
    LogLevel minimum = LogLevel::Info;
    std::shared_ptr<spdlog::logger> logger;
    // Made at the first printed line and then kept, since spdlog refuses to register the same name
    // twice.
    spdlog::logger& Get() {
        if (!logger) {
            logger = spdlog::stderr_color_mt("kordan");
            logger->set_pattern("%^[%l]%$ %v");
        }
        return *logger;
    }
};
ConsoleState& Console() {
    static ConsoleState s;
    return s;
}
}  // namespace

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    std::string ctx = context ? context->Name() : std::string();
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text), ctx});
    auto& console = Console();
    // Relies on the enum's order: with a minimum of Warning, Info is dropped and Error passes.
    if (!console.enabled || level < console.minimum) return;
    auto lvl = level == LogLevel::Error     ? spdlog::level::err
               : level == LogLevel::Warning ? spdlog::level::warn
                                            : spdlog::level::info;
    // The text goes in as an argument, not as the format, so braces in a message print literally.
    if (ctx.empty())
        console.Get().log(lvl, "{}", text);
    else
        console.Get().log(lvl, "{} (on {})", text, ctx);
}

void Log::SetConsoleLevel(LogLevel minimum) { Console().minimum = minimum; }
void Log::SetConsoleEnabled(bool enabled) { Console().enabled = enabled; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Has(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level && l.text == text; }));
}
int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace Engine
