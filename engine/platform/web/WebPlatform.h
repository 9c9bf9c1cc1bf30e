// WebPlatform: the platform of the game in a browser tab. Links open in a new tab, pulses
// vibrate the phone where the browser can (navigator.vibrate), the languages are the
// browser's, and a hidden page puts the game in the background at once (a hidden tab gets no
// more animation frames, so waiting for the next frame would be too late). A page has no
// notification service while it is closed: the scheduled set is kept the desktop's way, in
// notifications.json in the data folder on the browser's storage, and delivered (logged)
// when its time comes while the page is open. There is no ad network: rewarded videos are the
// desktop's simulated ones, answering as the run's stand-in (the page's "ads" query) says.
#pragma once
#ifdef __EMSCRIPTEN__
#include <string>
#include <vector>

#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"

namespace Engine {

struct WebPlatformOptions {
    std::string dataDir;  // where notifications.json lives; empty = kept in memory only
    RewardedVideoStandIn video;
};

class WebPlatform final : public IPlatform {
public:
    explicit WebPlatform(WebPlatformOptions options = {});
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    bool OpenURL(const std::string& url) override;
    void HapticPulse(HapticStrength strength) override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void ScheduleNotification(const LocalNotification& notification) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    std::vector<LocalNotification> ScheduledNotifications() override;
    bool IsRewardedVideoAvailable(const std::string& placement) override;
    void ShowRewardedVideo(const std::string& placement, RewardedVideoDone answer) override;
    SimulatedRewardedVideo* SimulatedVideo() override;
    void RequestStoreReview() override;
    std::vector<std::string> PreferredLanguages() override { return BrowserLanguages(); }
    // Delivers the notifications whose time has come.
    void Update() override;

    // navigator.languages as tags the game reads ("en-GB" becomes "en_GB"); empty when the
    // browser gives none.
    static std::vector<std::string> BrowserLanguages();
    // Whether the browser can vibrate (a phone's, mostly); pulses do nothing elsewhere.
    static bool CanVibrate();
    // The vibration a pulse asks for, in milliseconds.
    static int VibrationMs(HapticStrength strength);
    const std::string& NotificationsPath() const { return notifications_.NotificationsPath(); }

private:
    void SaveToStorage();

    WebPlatformOptions options_;
    // The desktop's notification book, on the browser's storage: the same file, the same
    // delivery; and the desktop's simulated rewarded video. Its other calls are not used.
    DesktopPlatform notifications_;
    bool listening_ = false;
};

}  // namespace Engine
#endif
