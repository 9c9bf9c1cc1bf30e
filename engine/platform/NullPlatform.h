// NullPlatform: the platform of headless runs and tests. Nothing reaches a device; every
// call is recorded so a test can read what was asked, and the rewarded video's availability
// and outcome are whatever the run or the test set.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedRewardedVideo.h"

namespace Engine {

class NullPlatform final : public IPlatform {
public:
    NullPlatform() = default;
    explicit NullPlatform(RewardedVideoStandIn video, std::vector<std::string> languages = {});

    bool OpenURL(const std::string& url) override;
    void HapticPulse(HapticStrength strength) override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void ScheduleNotification(const LocalNotification& notification) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    std::vector<LocalNotification> ScheduledNotifications() override;
    bool IsRewardedVideoAvailable(const std::string& placement) override;
    // Plays the simulated video: with no length set, answers at once with the set outcome
    // (failure when no video is available).
    void ShowRewardedVideo(const std::string& placement, RewardedVideoDone answer) override;
    SimulatedRewardedVideo* SimulatedVideo() override { return &video_; }
    void Update() override;
    void RequestStoreReview() override;
    std::vector<std::string> PreferredLanguages() override { return languages_; }

    void SetRewardedVideo(RewardedVideoStandIn video) { video_.Set(video); }
    void SetPreferredLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }

    // Every call in order, one line each, e.g. "OpenURL https://example.org",
    // "HapticPulse Heavy", "ScheduleNotification 6 kordanalerts 2026-12-23T13:00:00.0000000Z",
    // "CancelNotification 6", "CancelAllNotifications", "ShowRewardedVideo speed_up finished",
    // "RequestStoreReview", "RegisterNotificationChannel kordanalerts".
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<std::string>& OpenedURLs() const { return urls_; }
    const std::vector<HapticStrength>& Pulses() const { return pulses_; }
    const std::vector<std::string>& VideoRequests() const { return videos_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    int StoreReviewRequests() const { return reviews_; }
    void ClearRecorded();
    // Each record keeps the most recent entries only, so a long headless run stays small.
    static constexpr std::size_t MaxRecorded = 256;

private:
    void Call(std::string line);
    SimulatedRewardedVideo video_;
    std::vector<std::string> languages_;
    std::map<int, LocalNotification> scheduled_;
    std::vector<std::string> calls_, urls_, videos_;
    std::vector<HapticStrength> pulses_;
    std::vector<NotificationChannel> channels_;
    int reviews_ = 0;
};

}  // namespace Engine
