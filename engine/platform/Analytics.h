// Analytics and attribution: the local stand-ins for the phone's analytics and attribution
// services.
//
// - AnalyticsReporter (a component) reports an event by name with its parameters. Each event
//   is appended as one JSON line to "analytics.jsonl" in the output directory:
//   {"time":"<UTC ISO 8601>","event":"<name>","params":{...}} with the parameters in the order
//   given. The file is opened, written and closed per event, so a killed process loses
//   nothing already reported. Without an output directory (tests on a memory store) events
//   are accepted and written nowhere.
// - Attribution (a component) is started once per install run; a second StartService is a no-op.
#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

using AnalyticsValue = std::variant<int, std::string, bool>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsReporter : public Component {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // Directory the events file lives in; empty = write nowhere. Applies to every reporter.
    static void SetOutputDirectory(std::string dir);
    static const std::string& OutputDirectory();
    // The events file, or empty without an output directory.
    static std::string OutputPath();

    // Prepares the reporter; false (with the reason logged) when the directory cannot be
    // written. A reporter reports only once initialised.
    bool Initialize();
    bool IsInitialized() const { return initialized_; }
    // Appends one event; false when not initialised or the line could not be written.
    bool ReportEvent(const std::string& name, const AnalyticsParams& params);

private:
    bool initialized_ = false;
};

class Attribution : public Component {
public:
    // Starts the service; true once started (also on later calls).
    bool StartService();
    bool IsStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace Engine
