// CNotifications: the game's local notifications, a child service of CGame. Set up once the
// language tables are ready, so reminder texts are localised. On top of the re-engagement
// reminders of the general manager it schedules one reminder for every opening loot box at the
// moment the box becomes ready. The boxes come from a source the game installs, since the
// loot box row lives above the services.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "services/GameNotificationsManager.h"

namespace Kordan {

struct ChestNotification {
    Engine::DateTime DT;  // local
    std::string Title;
    std::string Body;
};

// One opening box as the reminders need it.
struct OpeningBoxReminder {
    std::string UID;
    Engine::DateTime ReadyUtc;
};

class CNotifications : public GameNotificationsManager {
public:
    static constexpr const char* ChannelId = "kordanalerts";
    // Box reminders use ids from here up, one per opening box in slot order.
    static constexpr int FirstChestId = 6;
    static constexpr int LastChestId = 12;

    // The opening boxes in slot order; unset when there is no loot box row.
    std::function<std::vector<OpeningBoxReminder>()> OpeningBoxes;

    // Collects the localised reminder texts and initialises the manager on the game's channel.
    void Init();

    // One reminder per opening box: the localised title naming the box, one of the body's
    // "|"-separated pieces at random, the ready time in local time. Empty before Init.
    std::vector<ChestNotification> GetChestsForNotifications(const std::vector<OpeningBoxReminder>& Boxes) const;

    void OnBackgrounding() override;
    void OnForegrounding() override;
};

}  // namespace Kordan
