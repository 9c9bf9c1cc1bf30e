#include "services/CNotifications.h"

#include "core/Persistence.h"
#include "engine/platform/Platform.h"

namespace Kordan {
namespace {
std::string ResolveEscapes(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}
}  // namespace

void CNotifications::Init() {
    if (initialised_) return;
    Engine::Platform::RegisterNotificationChannel({ChannelId, "Game Channel", "Generic notifications"});
    Engine::Platform::EventOnBackground().Add(this, &CNotifications::OnBackgrounding);
    Engine::Platform::EventOnForeground().Add(this, &CNotifications::OnForegrounding);
    initialised_ = true;
    inForeground_ = !Engine::Platform::InBackground();
}

void CNotifications::CreateAndSchedule(int ID, const std::string& Title, const std::string& Body,
                                       const Engine::DateTime& DeliveryTime) {
    Engine::LocalNotification n;
    n.id = ID;
    n.channel = ChannelId;
    n.title = Title;
    n.text = ResolveEscapes(Body);
    n.fireTime = DeliveryTime;
    n.smallIcon = "ic_stat_mail";
    n.largeIcon = "big";
    Engine::Platform::ScheduleNotification(n);
}

void CNotifications::CancelNotification(int ID) { Engine::Platform::CancelNotification(ID); }

void CNotifications::OnBackgrounding() {
    if (!initialised_) return;
    inForeground_ = false;
}

void CNotifications::OnForegrounding() {
    if (!initialised_) return;
    inForeground_ = true;
    for (int id = FirstChestId; id <= LastChestId; ++id) CancelNotification(id);
    Plumora::Persistence::AddVisitedTime(Engine::WallClock::Now());
    for (int id : {5, 1, 2, 3, 4}) CancelNotification(id);
}

}  // namespace Kordan
