#include <algorithm>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Persistence.h"
#include "engine/platform/Platform.h"
#include "services/CNotifications.h"
#include "support/GameFixture.h"

using namespace Engine;
using Kordan::CNotifications;

namespace {

class CNotificationsTest : public TestSupport::GameFixture {
protected:
    CNotifications* Make() { return GameObject::Create("Notifications")->AddComponent<CNotifications>(); }
};

TEST_F(CNotificationsTest, SchedulesOnTheGameChannelThroughThePlatform) {
    auto* n = Make();
    n->Init();
    ASSERT_EQ(platform->Channels().size(), 1u);
    EXPECT_EQ(platform->Channels()[0].id, "kordanalerts");
    EXPECT_EQ(platform->Channels()[0].name, "Game Channel");
    EXPECT_EQ(platform->Channels()[0].description, "Generic notifications");

    clock->SetOffset(2 * 3600);
    n->CreateAndSchedule(6, "Your box is ready", "Open it\\nnow",
                         DateTime(2026, 12, 23, 15, 30, 0, 0, DateTime::Kind::Local));
    n->CancelNotification(3);
    auto scheduled = Platform::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].channel, "kordanalerts");
    EXPECT_EQ(scheduled[0].title, "Your box is ready");
    EXPECT_EQ(scheduled[0].text, "Open it\nnow");
    EXPECT_EQ(scheduled[0].smallIcon, "ic_stat_mail");
    EXPECT_EQ(scheduled[0].largeIcon, "big");
    EXPECT_EQ(scheduled[0].fireTime, DateTime(2026, 12, 23, 13, 30, 0, 0, DateTime::Kind::Utc));
    EXPECT_EQ(platform->Calls().back(), "CancelNotification 3");
}

TEST_F(CNotificationsTest, ComingBackTakesEveryReminderBackAndCountsTheVisit) {
    auto* n = Make();
    Platform::SetInBackground(true);
    Platform::SetInBackground(false);
    EXPECT_TRUE(platform->Calls().empty());  // nothing before it is set up
    EXPECT_FALSE(Prefs::HasKey(Constants::UserPrefKeys::VisitedTime));

    n->Init();
    platform->ClearRecorded();
    Platform::SetInBackground(true);
    EXPECT_FALSE(n->IsInForeground());
    clock->SetOffset(9 * 3600);  // 19:00 local
    Platform::SetInBackground(false);
    EXPECT_TRUE(n->IsInForeground());
    EXPECT_EQ(platform->Calls(), (std::vector<std::string>{
                                     "CancelNotification 6",
                                     "CancelNotification 7",
                                     "CancelNotification 8",
                                     "CancelNotification 9",
                                     "CancelNotification 10",
                                     "CancelNotification 11",
                                     "CancelNotification 12",
                                     "CancelNotification 5",
                                     "CancelNotification 1",
                                     "CancelNotification 2",
                                     "CancelNotification 3",
                                     "CancelNotification 4",
                                 }));
    EXPECT_EQ(Plumora::Persistence::GetMostVisitedTime(), 19);
}

TEST_F(CNotificationsTest, TheGameSetsItUpOnceTheLanguageIsReady) {
    Boot();
    ASSERT_TRUE(StepUntil([] {
        auto* n = Runtime::Get().FindFirst<CNotifications>(true);
        return n && n->IsInitialised();
    }));
    const auto& calls = platform->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RegisterNotificationChannel kordanalerts"), calls.end());
}

}  // namespace
