// GameNotificationsManager: the general local-notifications manager over the platform's
// service. It owns the channel and the reminder texts, follows the app to the background and
// back, and schedules the re-engagement reminders on the days after a visit at the hour the
// player usually comes back. Games derive from it to add reminders of their own.
#pragma once
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"

namespace Kordan {

class GameNotificationsManager : public Engine::Component {
public:
    // Registers the channel, keeps the texts and starts following the app's background and
    // foreground. A second call logs "NotificationsManager already initialized." and fails.
    bool Initialize(const std::string& NChannel, const std::vector<std::string>& notificationStrings);
    bool IsInitialised() const { return Initialized; }
    bool IsInForeground() const { return inForeground_; }
    const std::string& Channel() const { return channel_; }
    const std::vector<std::string>& Texts() const { return NotificationTexts; }

    // Schedules one notification on the channel; a written "\n" in the body becomes a line break.
    void CreateAndSchedule(int ID, const std::string& Title, const std::string& Body,
                           const Engine::DateTime& DeliveryTime);
    void CancelNotification(int ID);

    // Run when the app goes to the background and comes back; nothing before Initialize.
    virtual void OnBackgrounding();
    virtual void OnForegrounding();

protected:
    bool Initialized = false;
    std::vector<std::string> NotificationTexts;

private:
    bool inForeground_ = true;
    std::string channel_;
};

}  // namespace Kordan
