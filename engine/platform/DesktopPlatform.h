// DesktopPlatform: the platform of a windowed desktop run, over SDL. Links open in the
// system's browser, pulses play on a haptic device when one is present, the languages are
// the user's preferred locales. A desktop has no notification service: the scheduled set is
// kept in notifications.json in the data directory, so it outlives the run, and a
// notification is delivered (logged) when its time comes while the game runs. There is no
// ad network either: rewarded videos answer as the run's stand-in says.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedRewardedVideo.h"

struct _SDL_Haptic;

namespace Engine {

struct DesktopPlatformOptions {
    std::string dataDir;  // where notifications.json lives; empty = kept in memory only
    RewardedVideoStandIn video;
};

class DesktopPlatform final : public IPlatform {
public:
    explicit DesktopPlatform(DesktopPlatformOptions options = {});
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    bool OpenURL(const std::string& url) override;
    void HapticPulse(HapticStrength strength) override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void ScheduleNotification(const LocalNotification& notification) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    std::vector<LocalNotification> ScheduledNotifications() override;
    bool IsRewardedVideoAvailable(const std::string& placement) override;
    // Plays the simulated video; its answer is logged ("Rewarded video speed_up: finished").
    void ShowRewardedVideo(const std::string& placement, RewardedVideoDone answer) override;
    SimulatedRewardedVideo* SimulatedVideo() override { return &video_; }
    void RequestStoreReview() override;
    std::vector<std::string> PreferredLanguages() override { return SystemLanguages(); }
    // Delivers the notifications whose time has come and plays the video on.
    void Update() override;

    // The user's preferred locales as SDL reports them (on Linux from LANGUAGE and LANG).
    static std::vector<std::string> SystemLanguages();
    static constexpr const char* NotificationsFile = "notifications.json";
    const std::string& NotificationsPath() const { return path_; }
    bool HasHapticDevice() const { return haptic_ != nullptr; }

private:
    void Load();
    void Save();
    _SDL_Haptic* Haptic();

    DesktopPlatformOptions options_;
    SimulatedRewardedVideo video_;
    std::string path_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, LocalNotification> scheduled_;
    _SDL_Haptic* haptic_ = nullptr;
    bool hapticTried_ = false;
};

}  // namespace Engine
