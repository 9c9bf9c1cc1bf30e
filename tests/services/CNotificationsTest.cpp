/*
 * Tests which reminders are left with the platform when the game goes to the background, and that
 * they are withdrawn when it returns. SetInBackground drives both directions, and the fixture's
 * platform records the calls while its clock and zone offset are set by hand. Reminders 1 to 4
 * call the player back on later days, at the hour read from a stored count of visits; opening
 * boxes are numbered from 6. The manager ignores background changes until it is initialised, so
 * each test sets it up first or boots the game, which does so.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Platform.h"
#include "lootbox/LootBoxController.h"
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

    // The fire time is given in local time and stored in UTC: 15:30 at two hours east becomes
    // 13:30.
    clock->SetOffset(2 * 3600);
    // The text holds a backslash and an n as two characters; scheduling turns them into a real
    // line break.
    n->CreateAndSchedule(6, "Your box is ready", "Open it\\nnow",
                         DateTime(2026, 12, 23, 15, 30, 0, 0, DateTime::Kind::Local));
    // Number 3 was never scheduled. The call still reaches the platform and leaves number 6 alone.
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
    Platform::SetInBackground(true);
    EXPECT_FALSE(n->IsInForeground());
    // Going to the background may record calls of its own; clearing them leaves only those made on
    // the return.
    platform->ClearRecorded();
    clock->SetOffset(9 * 3600);  // 19:00 local
    Platform::SetInBackground(false);
    EXPECT_TRUE(n->IsInForeground());
    // The comparison covers the order too: the seven box numbers first, then 5, then the four day
    // reminders.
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
    // Starting the game can record other platform calls, so the test looks for this one instead of
    // comparing the whole list.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RegisterNotificationChannel kordanalerts"), calls.end());
}

// The texts come in pairs: reminder i, counted from 0, takes its title from 2 * i and its body
// from 2 * i + 1.
const std::vector<std::string> EightTexts{"D2", "d2", "D3", "d3", "D7", "d7", "H8", "h8"};

Engine::DateTime Utc(int y, int mo, int d, int h, int mi = 0) {
    return Engine::DateTime(y, mo, d, h, mi, 0, 0, Engine::DateTime::Kind::Utc);
}

// Reminders follow the player's usual hour in their own zone, counted from local midnight.
TEST_F(CNotificationsTest, ReengagementComesAtTheUsualHourOnTheFollowingDays) {
    struct Case {
        const char* name;
        const char* histogram;  // nullptr: nothing recorded
        int offsetHours;
        int hour;  // expected local hour
    };
    // Position n in the record counts the visits in local hour n, and the highest count wins. In
    // the tie, hours 8 and 20 both have 2, so 8 is taken. A missing or unreadable record gives 11.
    // The short one is still used: its single entry makes hour 0 the best.
    const Case cases[] = {
        {"usually 19:00, three hours east of UTC",
         "{\"visitedTimes\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,1,0,0,0]}", 3, 19},
        {"usually 19:00, five hours west", "{\"visitedTimes\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,1,0,0,0]}", -5,
         19},
        {"a tie goes to the earlier hour", "{\"visitedTimes\":[0,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,2,0,0,0]}", 0,
         8},
        {"nothing recorded", nullptr, 2, 11},
        {"a damaged record", "not json", 2, 11},
        {"a short record", "{\"visitedTimes\":[4]}", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The return to the foreground at the end of each round counts a visit, so the record has
        // to be cleared or it would carry over into the next case.
        Prefs::DeleteKey(Constants::UserPrefKeys::VisitedTime);
        if (c.histogram) Prefs::SetString(Constants::UserPrefKeys::VisitedTime, c.histogram);
        auto* n = Make();
        ASSERT_TRUE(n->Initialize("kordanalerts", EightTexts));
        // 23:00 local on Wednesday 23 December.
        clock->SetOffset(c.offsetHours * 3600);
        // Five hours west, 23:00 local is already 04:00 UTC on the 24th. The first reminder is
        // still due on the local 24th at 19:00, which is 00:00 UTC on the 25th. Counting days in
        // UTC would be one day late.
        clock->Set(Utc(2026, 12, 23, 23).AddHours(-c.offsetHours));
        Platform::SetInBackground(true);
        auto scheduled = Platform::ScheduledNotifications();
        ASSERT_EQ(scheduled.size(), 4u);
        // One, two, three and seven days after the local date, the 23rd.
        const int days[] = {24, 25, 26, 30};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(scheduled[i].id, i + 1);
            EXPECT_EQ(scheduled[i].title, EightTexts[2 * i]);
            EXPECT_EQ(scheduled[i].text, EightTexts[2 * i + 1]);
            EXPECT_EQ(scheduled[i].fireTime, Utc(2026, 12, days[i], c.hour).AddHours(-c.offsetHours))
                << "reminder " << i + 1;
        }
        Platform::SetInBackground(false);
        EXPECT_TRUE(Platform::ScheduledNotifications().empty());
        // The manager is destroyed so that it does not react to the next round's background
        // changes beside the new one.
        GameObject::DestroyImmediate(n->gameObject());
    }
}

TEST_F(CNotificationsTest, EveryOpeningBoxIsRemindedAtItsReadyTimeAndTakenBackOnReturn) {
    clock->SetOffset(2 * 3600);
    auto* lb = GameObject::Create("Boxes")->AddComponent<Kordan::LootBoxController>();
    // Builds a box whose opening began at started and takes the given number of seconds. The ready
    // time is the sum: an hour ago plus 4 h leaves 3 h, and 60 s ago plus 660 s leaves 10 min.
    auto box = [](const char* uid, Kordan::FLootBox::EState state, Engine::DateTime started, int seconds) {
        auto b = std::make_shared<Kordan::FLootBox>();
        b->UID = uid;
        b->State = state;
        b->TimeLabel = started;
        b->OpenConditions = Plumora::Item::Make("Time", "OpenSeconds", 0, seconds);
        return b;
    };
    using S = Kordan::FLootBox::EState;
    const auto now = Engine::WallClock::UtcNow();
    // Slot 1 is ready in 3 h, slot 3 in 10 min; a new, a ready box and an empty slot get none.
    lb->PlayerBoxes.Slots = {box("RARE", S::NEW, {}, 3600), box("RARE", S::OPENING, now.AddHours(-1), 4 * 3600),
                             nullptr, box("COMMON", S::OPENING, now.AddSeconds(-60), 60 * 11),
                             box("EPIC", S::READY_TO_OPEN, now.AddDays(-1), 60)};

    auto* n = Make();
    // The manager asks this function on each backgrounding instead of keeping a list, so changes
    // to the slots show up the next time.
    n->OpeningBoxes = [lb] { return lb->OpeningBoxReminders(); };
    // Too few texts: no re-engagement, but the boxes are still reminded.
    ASSERT_TRUE(n->Initialize("kordanalerts", {"only one"}));
    EXPECT_FALSE(n->Initialize("kordanalerts", EightTexts));
    EXPECT_TRUE(Logged(LogLevel::Error, "NotificationsManager already initialized."));

    Platform::SetInBackground(true);
    // The refused second call did not bring in its eight texts: the single text still counts, and
    // the day reminders are left out with this error.
    EXPECT_TRUE(Logged(LogLevel::Error, "Cant show notifications!"));
    auto scheduled = Platform::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    // Numbers follow the position among the opening boxes and not the slot. The box in slot 3 gets
    // 7 here, and 6 once slot 1 is empty.
    EXPECT_EQ(scheduled[0].id, 6);
    EXPECT_EQ(scheduled[0].fireTime, now.AddHours(3));
    EXPECT_EQ(scheduled[1].id, 7);
    EXPECT_EQ(scheduled[1].fireTime, now.AddMinutes(10));

    // A box opened meanwhile is gone at the next backgrounding.
    Platform::SetInBackground(false);
    EXPECT_TRUE(Platform::ScheduledNotifications().empty());
    lb->PlayerBoxes.Slots[1] = nullptr;
    Platform::SetInBackground(true);
    scheduled = Platform::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 6);
    EXPECT_EQ(scheduled[0].fireTime, now.AddMinutes(10));
}

TEST_F(CNotificationsTest, BoxRemindersNameTheBoxAndPickOneBodyPiece) {
    Boot();
    ASSERT_TRUE(StepUntil([] {
        auto* n = Runtime::Get().FindFirst<CNotifications>(true);
        return n && n->IsInitialised();
    }));
    auto* n = Runtime::Get().FindFirst<CNotifications>(true);
    const std::string body = Plumora::Locale::GetText("SID_NOTIF_CHEST_D");
    ASSERT_NE(body.find('|'), std::string::npos);
    const std::string title = Plumora::Locale::GetText("SID_NOTIF_CHEST_T");
    const std::string name = Plumora::Locale::GetText("SID_LB_RARE");
    ASSERT_NE(title.find("{0}"), std::string::npos);
    std::string upper = name;
    // toupper is undefined for negative values, and char may be signed, so each byte goes through
    // unsigned char first.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string expectedTitle = title;
    expectedTitle.replace(title.find("{0}"), 3, upper);

    // Four hours west, 01:30 UTC on the 24th is 21:30 on the 23rd, so both the hour and the day
    // have to change.
    clock->SetOffset(-4 * 3600);
    const auto ready = Utc(2026, 12, 24, 1, 30);
    // The body is one of several pieces and may differ from call to call, so the checks are
    // repeated.
    for (int i = 0; i < 20; ++i) {
        auto chests = n->GetChestsForNotifications({{"RARE", ready}});
        ASSERT_EQ(chests.size(), 1u);
        EXPECT_EQ(chests[0].Title, expectedTitle);
        EXPECT_EQ(chests[0].Body.find('|'), std::string::npos);
        // The bars on both sides make only a whole piece match: in "a|bc" the body "bc" is found,
        // but "b" is not.
        EXPECT_NE(("|" + body + "|").find("|" + chests[0].Body + "|"), std::string::npos) << chests[0].Body;
        EXPECT_EQ(chests[0].DT.Hour(), 21);
        EXPECT_EQ(chests[0].DT.Day(), 23);
    }
    EXPECT_TRUE(Make()->GetChestsForNotifications({{"RARE", ready}}).empty());  // not set up
}

}  // namespace
