// CNotifications: the local notifications service, a child service of CGame. Set up once the
// language tables are ready, so reminder texts can be localised. It schedules and cancels
// through the platform, on the game's channel, and follows the app to the background and
// back: returning to the foreground takes every reminder back and counts the visit for the
// hour statistics.
#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"

namespace Kordan {

class CNotifications : public Engine::Component {
public:
    static constexpr const char* ChannelId = "kordanalerts";
    // Box reminders use ids from here up, one per opening box in slot order.
    static constexpr int FirstChestId = 6;
    static constexpr int LastChestId = 12;

    // Registers the channel and starts following the app's background and foreground.
    void Init();
    bool IsInitialised() const { return initialised_; }
    bool IsInForeground() const { return inForeground_; }

    // Schedules one notification on the channel; a written "\n" in the body becomes a line break.
    void CreateAndSchedule(int ID, const std::string& Title, const std::string& Body,
                           const Engine::DateTime& DeliveryTime);
    void CancelNotification(int ID);

    // Run when the app goes to the background and comes back; nothing before Init.
    void OnBackgrounding();
    void OnForegrounding();

private:
    bool initialised_ = false;
    bool inForeground_ = true;
};

}  // namespace Kordan
