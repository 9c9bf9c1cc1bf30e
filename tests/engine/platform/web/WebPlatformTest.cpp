// The browser's platform under node: the page's navigator is stood in for by the object the
// node runs get, set here case by case. The hidden page is played in chromium
// (tools/web/browser_test.mjs): node has no document.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/web/WebPlatform.h"
#include "support/EngineFixture.h"

using namespace Engine;

// The blocks below are JavaScript, kept as they are written.
// clang-format off
// Every copy to the browser's storage the platform asks for is counted.
EM_JS(void, test_count_persists, (), {
    Module['kordanTestPersists'] = 0;
    Module['kordanPersist'] = function() { Module['kordanTestPersists']++; };
});
EM_JS(int, test_persists, (), { return Module['kordanTestPersists']; });
EM_JS(void, test_restore_page, (), {
    delete Module['kordanPersist'];
    delete navigator.languages;
    delete navigator.language;
    delete navigator.vibrate;
    navigator.languages = [];
});
// Sets navigator.languages and navigator.language from JSON texts ("null" leaves one out).
EM_JS(void, test_set_navigator, (const char* languages, const char* language), {
    var all = JSON.parse(UTF8ToString(languages)), one = JSON.parse(UTF8ToString(language));
    Object.defineProperty(navigator, 'languages', {configurable: true, value: all === null ? undefined : all});
    Object.defineProperty(navigator, 'language', {configurable: true, value: one === null ? undefined : one});
});
EM_JS(void, test_no_vibrate, (), { delete navigator.vibrate; });
// navigator.vibrate that records the lengths asked for.
EM_JS(void, test_spy_vibrate, (), {
    Module['kordanTestPulses'] = [];
    navigator.vibrate = function(ms) {
        Module['kordanTestPulses'].push(ms);
        return true;
    };
});
EM_JS(void, test_pulses, (char* out, int size), { stringToUTF8(Module['kordanTestPulses'].join(' '), out, size); });
// clang-format on

namespace {

class WebPlatformTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        test_count_persists();
    }
    void TearDown() override {
        test_restore_page();
        EngineFixture::TearDown();
    }
    static int Persists() { return test_persists(); }
    std::unique_ptr<WebPlatform> Open(RewardedVideoStandIn video = {}) {
        return std::make_unique<WebPlatform>(WebPlatformOptions{dir.path.string(), video});
    }
    TestSupport::TempDir dir;
};

}  // namespace

TEST_F(WebPlatformTest, TheLanguagesAreTheBrowsersInTheGamesForm) {
    struct Case {
        const char* languages;
        const char* language;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"(["ru-RU", "en-GB", "de"])", R"("ru-RU")", {"ru_RU", "en_GB", "de"}},
        {R"(["zh-Hant-TW", ""])", "null", {"zh_Hant_TW"}},
        {"[]", R"("fr-CA")", {"fr_CA"}},  // an older browser with only the one
        {"null", "null", {}},
    };
    Platform::Use(Open());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages);
        test_set_navigator(c.languages, c.language);
        EXPECT_EQ(Platform::PreferredLanguages(), c.expected);
        EXPECT_EQ(Platform::DeviceLanguage(), c.expected.empty() ? "" : c.expected.front());
    }
    // A long list is read whole.
    std::string many = "[";
    for (int i = 0; i < 100; ++i) many += std::string(i ? "," : "") + "\"en-GB\"";
    test_set_navigator((many + "]").c_str(), "null");
    EXPECT_EQ(Platform::PreferredLanguages().size(), 100u);
}

TEST_F(WebPlatformTest, PulsesVibrateOnlyWhereTheBrowserCan) {
    auto web = Open();
    test_no_vibrate();
    EXPECT_FALSE(WebPlatform::CanVibrate());
    web->HapticPulse(HapticStrength::Heavy);  // nothing to call; nothing breaks
    test_spy_vibrate();
    EXPECT_TRUE(WebPlatform::CanVibrate());
    for (auto s : {HapticStrength::Light, HapticStrength::Medium, HapticStrength::Heavy}) web->HapticPulse(s);
    char pulses[64] = {};
    test_pulses(pulses, sizeof pulses);
    EXPECT_STREQ(pulses, "20 40 60");
}

TEST_F(WebPlatformTest, NotificationsAreKeptInTheDataFolderAndCopiedToStorage) {
    const DateTime now = clock->UtcNow();
    {
        auto web = Open();
        web->RegisterNotificationChannel({"kordanalerts", "Game Channel", "Generic notifications"});
        web->ScheduleNotification({6, "kordanalerts", "Title 6", "Text", now.AddHours(3), "ic_stat_mail", "big"});
        web->ScheduleNotification({7, "kordanalerts", "Title 7", "Text", now.AddHours(5), "ic_stat_mail", "big"});
        web->CancelNotification(7);
        EXPECT_EQ(web->NotificationsPath(), dir.File(DesktopPlatform::NotificationsFile));
    }
    EXPECT_EQ(Persists(), 4);  // each change reaches the browser's storage

    // The next page finds them and delivers each at its time, copying what is left.
    Platform::Use(Open());
    ASSERT_EQ(Platform::ScheduledNotifications().size(), 1u);
    EXPECT_EQ(Platform::ScheduledNotifications()[0].fireTime, now.AddHours(3));
    Step();
    EXPECT_EQ(Persists(), 4);
    clock->Advance(3 * 3600);
    Step();
    EXPECT_TRUE(Logged(LogLevel::Info, "Notification 6 delivered: Title 6"));
    EXPECT_EQ(Persists(), 5);
    EXPECT_TRUE(Open()->ScheduledNotifications().empty());
}

TEST_F(WebPlatformTest, TheVideoStandInAndTheStoreAnswerAsTheRunSays) {
    Platform::Use(Open({true, RewardedVideoResult::Dismissed}));
    std::vector<RewardedVideoResult> got;
    Platform::ShowRewardedVideo("speed_up", [&](RewardedVideoResult r) { got.push_back(r); });
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(Logged(LogLevel::Info, "Rewarded video speed_up: dismissed"));
    Step();
    EXPECT_EQ(got, std::vector{RewardedVideoResult::Dismissed});

    Platform::Use(Open({false, {}}));
    EXPECT_FALSE(Platform::IsRewardedVideoAvailable("combat_lootbox"));
    Platform::ShowRewardedVideo("combat_lootbox", [&](RewardedVideoResult r) { got.push_back(r); });
    Step();
    EXPECT_EQ(got.back(), RewardedVideoResult::FinishedFailure);
    Platform::RequestStoreReview();
    EXPECT_TRUE(Logged(LogLevel::Info, "Store review requested; the browser has no store"));
    // Without a window no tab is opened, though the address is taken.
    EXPECT_TRUE(Platform::OpenURL("https://example.org"));
    EXPECT_TRUE(Logged(LogLevel::Info, "Not opening https://example.org without a window"));
    EXPECT_FALSE(Platform::OpenURL(""));
}
#endif
