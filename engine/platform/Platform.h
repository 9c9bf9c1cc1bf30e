// Platform: what a phone gives and a desktop fakes, behind one interface. IPlatform is one
// implementation (DesktopPlatform over SDL, NullPlatform that records for headless runs and
// tests); Platform is the game's facade over the installed one, the way Prefs is over its
// store. The facade also owns what must hold whichever implementation answers: a rewarded
// video's result always arrives on a later frame than the request, and the app's
// background/foreground changes are raised once per change.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace Engine {

enum class HapticStrength { Light, Medium, Heavy };

enum class RewardedVideoResult { FinishedSuccess, FinishedFailure, Dismissed };
using RewardedVideoDone = std::function<void(RewardedVideoResult)>;

// How a platform without an ad network answers rewarded videos for a run.
struct RewardedVideoStandIn {
    bool available = true;
    RewardedVideoResult outcome = RewardedVideoResult::FinishedSuccess;
    float seconds = 0;  // real seconds the simulated video plays; 0 answers at once
};

// What a simulated video shows at the moment, for the game to draw.
struct RewardedVideoPlayback {
    enum class EPhase { Playing, Watched, Failed };
    std::string placement;
    EPhase phase = EPhase::Playing;
    float elapsed = 0;  // real seconds since it started
    float length = 0;   // real seconds the video plays
};

class SimulatedRewardedVideo;

struct NotificationChannel {
    std::string id, name, description;
};

struct LocalNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    DateTime fireTime;  // kept as UTC; a local time is converted when scheduled
    std::string smallIcon, largeIcon;
};

const char* ToString(HapticStrength strength);
const char* ToString(RewardedVideoResult result);

class IPlatform {
public:
    virtual ~IPlatform() = default;
    // False when the address is empty or the system refused it.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void HapticPulse(HapticStrength strength) = 0;

    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // A notification with the same id replaces the scheduled one.
    virtual void ScheduleNotification(const LocalNotification& notification) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    // The scheduled, not yet delivered notifications in id order.
    virtual std::vector<LocalNotification> ScheduledNotifications() = 0;

    virtual bool IsRewardedVideoAvailable(const std::string& placement) = 0;
    // Plays a video; answer is called once with the result, at any time, even inside this
    // call (the facade holds it for a later frame).
    virtual void ShowRewardedVideo(const std::string& placement, RewardedVideoDone answer) = 0;

    // The simulated video of a platform without an ad network, which the game draws; nullptr
    // where a network shows its own.
    virtual SimulatedRewardedVideo* SimulatedVideo() { return nullptr; }

    virtual void RequestStoreReview() = 0;
    // The user's languages, most preferred first, as tags such as "ru", "en_GB".
    virtual std::vector<std::string> PreferredLanguages() = 0;

    // Once a frame, before the components' updates.
    virtual void Update() {}
};

class Platform {
public:
    // Installs the platform; nullptr installs a fresh NullPlatform. The new one starts in the
    // foreground.
    static void Use(std::unique_ptr<IPlatform> platform);
    static IPlatform& Get();
    // The installed platform when it is a T, else nullptr.
    template <class T>
    static T* As() {
        return dynamic_cast<T*>(&Get());
    }

    static bool OpenURL(const std::string& url) { return Get().OpenURL(url); }
    static void HapticPulse(HapticStrength strength) { Get().HapticPulse(strength); }
    static void RegisterNotificationChannel(const NotificationChannel& channel) {
        Get().RegisterNotificationChannel(channel);
    }
    static void ScheduleNotification(const LocalNotification& notification);
    static void CancelNotification(int id) { Get().CancelNotification(id); }
    static void CancelAllNotifications() { Get().CancelAllNotifications(); }
    static std::vector<LocalNotification> ScheduledNotifications() { return Get().ScheduledNotifications(); }
    static bool IsRewardedVideoAvailable(const std::string& placement) {
        return Get().IsRewardedVideoAvailable(placement);
    }
    // done gets exactly one result, on a frame after the one that asked, never inside this
    // call; it still arrives when the scene changes meanwhile. Runtime::Reset drops it.
    static void ShowRewardedVideo(const std::string& placement, RewardedVideoDone done);
    static SimulatedRewardedVideo* SimulatedVideo() { return Get().SimulatedVideo(); }
    static void RequestStoreReview() { Get().RequestStoreReview(); }
    static std::vector<std::string> PreferredLanguages() { return Get().PreferredLanguages(); }
    // The first preferred language, or "" when none is known.
    static std::string DeviceLanguage();

    // App lifecycle. The main loop reports what the system says (minimised, sent to the
    // background by the phone); the events are raised only when the state changes.
    static void SetInBackground(bool background);
    static bool InBackground();
    static Event<>& EventOnBackground();
    static Event<>& EventOnForeground();
};

}  // namespace Engine
