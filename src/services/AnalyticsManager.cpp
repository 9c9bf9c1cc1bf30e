/*
 * Turns game and advertising notifications into named events with parameters and hands them to the
 * reporter on the same object. Both level methods and the ad relays end in Send, which silently
 * drops the event when there is no reporter. Start looks the reporter up, so events sent before it
 * has run are lost.
 */
#include "services/AnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"

namespace Kordan {

void AnalyticsManager::SetDataDirectory(const std::string& Dir) { Engine::AnalyticsReporter::SetOutputDirectory(Dir); }

void AnalyticsManager::Start() {
    // A missing reporter and one that fails to initialize are treated alike: Reporter stays empty,
    // HasReporter answers false and the game goes on without events.
    auto* reporter = GetComponent<Engine::AnalyticsReporter>();
    if (!reporter || !reporter->Initialize()) {
        Engine::Log::Error("Analytics service is not initialized!", gameObject());
        Reporter.Reset();
    } else {
        Reporter = reporter;
    }
    auto* attribution = GetComponent<Engine::Attribution>();
    // Unlike the reporter, the attribution component is added when it is missing. A failed start
    // is logged, and the component is kept all the same.
    if (!attribution) attribution = gameObject()->AddComponent<Engine::Attribution>();
    if (!attribution->StartService()) Engine::Log::Error("Attribution service is not initialized!", gameObject());
    AttributionComp = attribution;
}

void AnalyticsManager::StartLevel(int Lvl) { Send("level_start", {{"lvl", Lvl}}); }

void AnalyticsManager::EndLevel(int Lvl, const std::string& Reason) {
    Send("level_end", {{"lvl", Lvl}, {"result", Reason}});
}

void AnalyticsManager::Ads_EventOnVideoAvailable(const FAdInfo& Info) { SendAd("video_ads_available", Info); }
void AnalyticsManager::Ads_EventOnVideoStarted(const FAdInfo& Info) { SendAd("video_ads_started", Info); }
void AnalyticsManager::Ads_EventOnVideoShown(const FAdInfo& Info) { SendAd("video_ads_watch", Info); }

void AnalyticsManager::Ads_EventOnDisplayError(const FAdDisplayError& Error) {
    // Absent texts get a placeholder so that the event carries the same set of keys each time.
    Send("ad_display_error", {{"network", Error.Network.value_or("unknown")},
                              {"error_message", Error.ErrorMessage.value_or("NULL")},
                              {"error_code", Error.ErrorCode.value_or("NULL")},
                              {"ad_load_failure_info", Error.LoadFailureInfo.value_or("NULL")},
                              {"placement", Error.Placement}});
}

void AnalyticsManager::SendAd(const std::string& Name, const FAdInfo& Info) {
    // Shared by three relays so that their events differ in name only and keep the same
    // parameters.
    Send(Name, {{"ad_type", std::string("rewarded")},
                {"placement", Info.Placement},
                {"connection", Info.bConnection},
                {"result", Info.Result}});
}

void AnalyticsManager::Send(const std::string& Name, const Engine::AnalyticsParams& Params) {
    if (auto* reporter = Reporter.Get()) reporter->ReportEvent(Name, Params);
}

}  // namespace Kordan
