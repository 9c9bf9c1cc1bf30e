/*
 * Schedules come-back reminders through the platform while the app is away and withdraws them on
 * return. Initialize must come first: it stores the channel and texts and subscribes the two
 * handlers, which do nothing until its flag is set. Each trip to the background schedules anew,
 * counted from that day.
 */
#include "services/GameNotificationsManager.h"

#include "core/Persistence.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Kordan {
namespace {
std::string ResolveEscapes(std::string text) {
    // The two written characters shrink to one line break, so at + 1 is the next unread position.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}
}  // namespace

bool GameNotificationsManager::Initialize(const std::string& NChannel,
                                          const std::vector<std::string>& notificationStrings) {
    // A second pass would subscribe both handlers once more.
    if (Initialized) {
        Engine::Log::Error("NotificationsManager already initialized.");
        return false;
    }
    channel_ = NChannel;
    Engine::Platform::RegisterNotificationChannel({NChannel, "Game Channel", "Generic notifications"});
    Engine::Platform::EventOnBackground().Add(this, &GameNotificationsManager::OnBackgrounding);
    Engine::Platform::EventOnForeground().Add(this, &GameNotificationsManager::OnForegrounding);
    NotificationTexts = notificationStrings;
    Initialized = true;
    // Set-up may happen while the app is already in the background, so the state is asked for.
    inForeground_ = !Engine::Platform::InBackground();
    return true;
}

void GameNotificationsManager::CreateAndSchedule(int ID, const std::string& Title, const std::string& Body,
                                                 const Engine::DateTime& DeliveryTime) {
    Engine::LocalNotification n;
    n.id = ID;
    n.channel = channel_;
    n.title = Title;
    n.text = ResolveEscapes(Body);
    n.fireTime = DeliveryTime;
    n.smallIcon = "ic_stat_mail";
    n.largeIcon = "big";
    Engine::Platform::ScheduleNotification(n);
}

void GameNotificationsManager::CancelNotification(int ID) { Engine::Platform::CancelNotification(ID); }

void GameNotificationsManager::OnBackgrounding() {
    if (!Initialized) return;
    inForeground_ = false;
    const auto& t = NotificationTexts;
    if (t.size() < 8) {
        Engine::Log::Error("Cant show notifications!");
        return;
    }
    // Reminders come on the following days at the hour the player most often returns, counted
    // from local midnight so the hour holds whatever the time is now.
    const Engine::DateTime now = Engine::WallClock::Now();
    const Engine::DateTime today(now.Year(), now.Month(), now.Day(), 0, 0, 0, 0, Engine::DateTime::Kind::Local);
    const int h = Plumora::Persistence::GetMostVisitedTime();
    const int days[] = {1, 2, 3, 7};
    // With i = 2 the third pair, t[4] and t[5], gets id 3. If today is the 10th and h is 19, it is
    // due on the 13th at 19:00.
    for (int i = 0; i < 4; ++i) CreateAndSchedule(i + 1, t[2 * i], t[2 * i + 1], today.AddDays(days[i]).AddHours(h));
    if (t.size() >= 10) CreateAndSchedule(5, t[8], t[9], now.AddHours(8));
}

void GameNotificationsManager::OnForegrounding() {
    if (!Initialized) return;
    inForeground_ = true;
    Plumora::Persistence::AddVisitedTime(Engine::WallClock::Now());
    // Id 5 is included although it is scheduled only when a fifth pair of texts exists.
    for (int id : {5, 1, 2, 3, 4}) CancelNotification(id);
}

}  // namespace Kordan
