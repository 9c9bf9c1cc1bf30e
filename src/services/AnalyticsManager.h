// AnalyticsManager: the game's one way to the analytics service, a child service of CGame.
// It reports every combat as a "level" ("level_start", "level_end") and relays what the
// advertising service tells about rewarded videos; it also starts the attribution service.
//
// Rules:
// - The reporter is the Engine::AnalyticsReporter on the same object; without one, the error
//   "Analytics service is not initialized!" is logged at start and nothing is reported.
// - "lvl" is the stat "TotalCombats" without the current combat; the combat mode works it out.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Analytics.h"

namespace Kordan {

class AdsManager;

// What the advertising service tells about one rewarded video.
struct FAdInfo {
    std::string Placement;     // "speed_up", "combat_lootbox" or "roulette_play"
    bool bConnection = false;  // the device had an internet connection
    std::string Result;        // the service's status text ("available", "watched", ...)
};

// A video that failed to show; absent texts are reported as "unknown" / "NULL".
struct FAdDisplayError {
    std::optional<std::string> Network;
    std::optional<std::string> ErrorMessage;
    std::optional<std::string> ErrorCode;
    std::optional<std::string> LoadFailureInfo;
    std::string Placement;
};

class AnalyticsManager : public Engine::Component {
public:
    // The data directory the events file goes to (the session sets it; empty = nowhere).
    static void SetDataDirectory(const std::string& Dir);

    // Finds the reporter, starts attribution, listens to the advertising service.
    void Start() override;
    void OnDestroy() override;

    // "level_start" {"lvl"}.
    void StartLevel(int Lvl);
    // "level_end" {"lvl", "result"}; Reason is "win", "lose" or "left".
    void EndLevel(int Lvl, const std::string& Reason);

    // Relays of the advertising service's notifications.
    void Ads_EventOnVideoAvailable(const FAdInfo& Info);
    void Ads_EventOnVideoStarted(const FAdInfo& Info);
    void Ads_EventOnVideoShown(const FAdInfo& Info);
    void Ads_EventOnDisplayError(const FAdDisplayError& Error);

    bool HasReporter() const { return static_cast<bool>(Reporter); }

private:
    void Send(const std::string& Name, const Engine::AnalyticsParams& Params);
    void SendAd(const std::string& Name, const FAdInfo& Info);
    Engine::Ref<Engine::AnalyticsReporter> Reporter;
    Engine::Ref<Engine::Attribution> AttributionComp;
    Engine::Ref<AdsManager> Ads;
};

}  // namespace Kordan
