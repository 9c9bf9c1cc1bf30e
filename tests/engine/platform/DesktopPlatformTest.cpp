#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/DesktopPlatform.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
// Sets an environment variable, or removes it when given null, and on destruction puts back the
// old value or its absence. Two of these for one variable must end in reverse order of creation,
// which nested scopes ensure.
struct Env {
    std::string name;
    std::optional<std::string> old;
    Env(std::string n, const char* v) : name(std::move(n)) {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate the
        // pointer from getenv.
        if (const char* o = std::getenv(name.c_str())) old = o;
        if (v)
            setenv(name.c_str(), v, 1);
        else
            unsetenv(name.c_str());
    }
    ~Env() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

class DesktopPlatformTest : public TestSupport::EngineFixture {
protected:
    // Each call builds a new platform over the same directory, like a restart of the game.
    std::unique_ptr<DesktopPlatform> Open() {
        return std::make_unique<DesktopPlatform>(DesktopPlatformOptions{dir.path.string(), {}});
    }
    static LocalNotification Reminder(int id, DateTime utc) {
        return {id, "kordanalerts", "Title " + std::to_string(id), "Line one\nline two", utc, "ic_stat_mail", "big"};
    }
    TestSupport::TempDir dir;
};
}  // namespace

TEST(DesktopPlatformLanguagesTest, PreferredLanguagesComeFromTheSystem) {
    // Removed for the whole test, so that the machine's own setting cannot mix with LANG.
    Env language("LANGUAGE", nullptr);
    DesktopPlatform desktop;
    {
        Env lang("LANG", "ru_RU.UTF-8");
        EXPECT_EQ(desktop.PreferredLanguages(), std::vector<std::string>{"ru_RU"});
    }
    {
        Env lang("LANG", "C");
        Env langs("LANGUAGE", "de:en");
        auto all = desktop.PreferredLanguages();
        // More languages may follow; only the first two are checked.
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all[0], "de");
        EXPECT_EQ(all[1], "en");
    }
    {
        Env lang("LANG", "C");
        EXPECT_TRUE(desktop.PreferredLanguages().empty());
    }
}

TEST_F(DesktopPlatformTest, ScheduledNotificationsOutliveTheRunAndAreDeliveredWhenDue) {
    const DateTime now = clock->UtcNow();
    {
        // Destroyed at the end of this block, so everything checked later comes from the file.
        auto desktop = Open();
        desktop->RegisterNotificationChannel({"kordanalerts", "Game Channel", "Generic notifications"});
        desktop->ScheduleNotification(Reminder(6, now.AddHours(3)));
        desktop->ScheduleNotification(Reminder(1, now.AddHours(33)));
        desktop->ScheduleNotification(Reminder(7, now.AddHours(5)));
        desktop->CancelNotification(7);
    }
    std::ifstream file(dir.File(DesktopPlatform::NotificationsFile));
    ASSERT_TRUE(file.good());
    const Json saved = Json::parse(file);
    EXPECT_EQ(saved["channels"][0]["name"], "Game Channel");
    ASSERT_EQ(saved["notifications"].size(), 2u);
    // Id 6 was scheduled first but is saved second, so the order is not that of scheduling; 7 was
    // cancelled.
    EXPECT_EQ(saved["notifications"][1]["id"], 6);
    // The clock starts at 10:00 UTC, plus three hours.
    EXPECT_EQ(saved["notifications"][1]["fireTime"], "2026-12-23T13:00:00.0000000Z");

    // The next run finds them, installed as the game installs it, and delivers each at its time.
    Platform::Use(Open());
    auto* desktop = Platform::As<DesktopPlatform>();
    ASSERT_NE(desktop, nullptr);
    auto again = Platform::ScheduledNotifications();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].id, 6);
    EXPECT_EQ(again[1].text, "Line one\nline two");
    EXPECT_EQ(again[1].largeIcon, "big");
    EXPECT_EQ(again[1].fireTime, now.AddHours(3));
    Step();
    EXPECT_EQ(log->Count(LogLevel::Info), 0);
    // Advance takes seconds. This makes 6 due, while 1 still has thirty hours to go.
    clock->Advance(3 * 3600);
    Step();
    EXPECT_TRUE(Logged(LogLevel::Info, "Notification 6 delivered: Title 6"));
    ASSERT_EQ(Platform::ScheduledNotifications().size(), 1u);
    EXPECT_EQ(Open()->ScheduledNotifications().size(), 1u);  // the file says so too
    Platform::CancelAllNotifications();
    EXPECT_TRUE(Open()->ScheduledNotifications().empty());
}

TEST_F(DesktopPlatformTest, AnUnreadableFileIsReportedAndReplaced) {
    // In turn: JSON cut short, an array in place of an object, a fire time that is no date, and an
    // id far outside the range of int.
    for (const char* text :
         {"{\"notifications\": [", "[1, 2]", R"({"channels":[],"notifications":[{"id":1,"fireTime":"soon"}]})",
          R"({"channels":[],"notifications":[{"id":1e30,"fireTime":"2026-01-01T00:00:00Z"}]})"}) {
        SCOPED_TRACE(text);
        log->Clear();
        std::ofstream(dir.File(DesktopPlatform::NotificationsFile)) << text;
        auto desktop = Open();
        EXPECT_TRUE(desktop->ScheduledNotifications().empty());
        EXPECT_EQ(log->Count(LogLevel::Warning), 1);
        EXPECT_TRUE(Logged(
            LogLevel::Warning,
            "Unreadable notifications file " + dir.File(DesktopPlatform::NotificationsFile) + "; starting with none"));
        desktop->ScheduleNotification(Reminder(2, clock->UtcNow().AddDays(2)));
        // Scheduling replaced the bad file with one that reads back.
        EXPECT_EQ(Open()->ScheduledNotifications().size(), 1u);
    }
}

TEST_F(DesktopPlatformTest, TheVideoStandInAnswersAsTheRunSaysOnALaterFrame) {
    Platform::Use(
        std::make_unique<DesktopPlatform>(DesktopPlatformOptions{"", {true, RewardedVideoResult::Dismissed}}));
    EXPECT_TRUE(Platform::IsRewardedVideoAvailable("speed_up"));
    std::vector<RewardedVideoResult> got;
    Platform::ShowRewardedVideo("speed_up", [&](RewardedVideoResult r) { got.push_back(r); });
    // The callback must not run inside the request itself, only on a later frame.
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(Logged(LogLevel::Info, "Rewarded video speed_up: dismissed"));
    Step();
    EXPECT_EQ(got, std::vector{RewardedVideoResult::Dismissed});

    Platform::Use(std::make_unique<DesktopPlatform>(DesktopPlatformOptions{"", {false, {}}}));
    EXPECT_FALSE(Platform::IsRewardedVideoAvailable("combat_lootbox"));
    // A request is answered even when no video is available, so a caller waiting for the result is
    // not left hanging.
    Platform::ShowRewardedVideo("combat_lootbox", [&](RewardedVideoResult r) { got.push_back(r); });
    Step();
    EXPECT_EQ(got.back(), RewardedVideoResult::FinishedFailure);
    // Without a window nothing is opened, though the address is taken.
    EXPECT_TRUE(Platform::OpenURL("https://example.org"));
    EXPECT_FALSE(Platform::OpenURL(""));
}
