/*
 * Appends analytics events as JSON lines to a file in one directory shared by all reporters, and
 * keeps a started flag for attribution. Set the directory before Initialize, which creates it;
 * ReportEvent works out the path anew on each call, so a later change of directory redirects
 * reporters already initialised.
 */
#include "engine/platform/Analytics.h"

#include <fmt/format.h>
#include <filesystem>
#include <fstream>

#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so static initialisers elsewhere can call this
// safely in any order.
std::string& Directory() {
    static std::string dir;
    return dir;
}
}  // namespace

void AnalyticsReporter::SetOutputDirectory(std::string dir) { Directory() = std::move(dir); }
const std::string& AnalyticsReporter::OutputDirectory() { return Directory(); }

std::string AnalyticsReporter::OutputPath() {
    if (Directory().empty()) return {};
    return (std::filesystem::path(Directory()) / FileName).string();
}

bool AnalyticsReporter::Initialize() {
    if (!Directory().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(Directory(), ec);
        // The error code is tested because create_directories also returns false when the
        // directory already exists.
        if (ec) {
            Log::Error(fmt::format("Analytics cannot write to {}: {}", Directory(), ec.message()), this);
            // A failed repeat call also stops a reporter that worked before.
            initialized_ = false;
            return false;
        }
    }
    initialized_ = true;
    return true;
}

bool AnalyticsReporter::ReportEvent(const std::string& name, const AnalyticsParams& params) {
    if (!initialized_) return false;
    const std::string path = OutputPath();
    if (path.empty()) return true;
    Json line;
    line["time"] = WallClock::UtcNow().ToIso8601();
    line["event"] = name;
    Json p = Json::object();
    // Clang 14 cannot capture a structured binding: the pair is captured whole.
    for (const auto& param : params) std::visit([&p, &param](const auto& v) { p[param.first] = v; }, param.second);
    line["params"] = std::move(p);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) {
        Log::Error(fmt::format("Analytics cannot open {}", path), this);
        return false;
    }
    out << JsonText(line) << '\n';
    // Flushing first lets a failed write of buffered data show in the returned stream state.
    out.flush();
    return static_cast<bool>(out);
}

bool Attribution::StartService() {
    started_ = true;
    return true;
}

}  // namespace Engine
