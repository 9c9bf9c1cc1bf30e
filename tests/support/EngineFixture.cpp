/*
 * Gives tests their own temporary directories and reads back the analytics events written there,
 * one JSON object per line.
 */
#include "support/EngineFixture.h"

#include <unistd.h>
#include <atomic>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/platform/Analytics.h"

namespace TestSupport {
TempDir::TempDir() {
    // The process id separates test runs going on side by side; the counter separates directories
    // within one run.
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("kordan-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}
TempDir::~TempDir() {
    // With ec, a failed removal is reported there instead of thrown from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}
std::vector<std::string> AnalyticsEvents(const TempDir& dir) {
    std::vector<std::string> out;
    std::ifstream in(dir.File(Engine::AnalyticsReporter::FileName));
    // If the file cannot be opened, the loop does not run and the result is empty.
    for (std::string line; std::getline(in, line);) {
        auto j = Engine::Json::parse(line);
        out.push_back(j["event"].get<std::string>() + " " + Engine::JsonText(j["params"]));
    }
    return out;
}
}  // namespace TestSupport
