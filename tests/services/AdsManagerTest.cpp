// The advertising service over the desktop's platform: the platform plays the simulated
// video on real time and answers, the service draws it and hands the answer to the screen
// that asked, on a later frame, and the analytics manager relays what happened.
#include "services/AdsManager.h"

#include <string>
#include <vector>

#include "core/Locale.h"
#include "engine/platform/DesktopPlatform.h"
#include "services/AnalyticsManager.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Kordan::AdsManager;
using Kordan::EAdsAnswer;

namespace {

// Runs the service against a DesktopPlatform with an analytics reporter writing into a temporary
// directory, so a test can follow one request from ShowRewardedVideo to the callback, the log line
// and the relayed events. The member dir outlives TearDown, which lets the static data directory
// setting be reset before the files go.
class AdsManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Kordan::AnalyticsManager::SetDataDirectory(dir.path.string());
        // The window run's platform, with no data directory: only its video is used here.
        Platform::Use(std::make_unique<DesktopPlatform>());
        // The inherited pointer is cleared because Use has just put a different platform in place.
        platform = nullptr;
        auto* g = GameObject::Create("Analytics");
        // The case that loads another scene still expects the canceled event afterwards, so the
        // reporting object has to survive the change.
        g->DontDestroyOnLoad();  // as the game's, a child of the game manager
        g->AddComponent<AnalyticsReporter>();
        g->AddComponent<Kordan::AnalyticsManager>();
        Step();
    }
    void TearDown() override {
        Kordan::AnalyticsManager::SetDataDirectory("");
        EngineFixture::TearDown();
    }
    std::vector<std::string> Events() { return TestSupport::AnalyticsEvents(dir); }
    static GameObject* Overlay() { return AdsManager::Get()->gameObject()->FindChild(AdsManager::OverlayName); }
    // Gives a marker rather than an empty string when the overlay, the named child or its text is
    // missing, or the overlay is inactive, so a failed comparison tells hidden from blank.
    static std::string Shown(const char* name) {
        auto* o = Overlay();
        auto* g = o ? o->FindChild(name) : nullptr;
        auto* t = g ? g->GetComponentInChildren<Text>(true) : nullptr;
        return t && o->ActiveInHierarchy() ? t->text : std::string("<hidden>");
    }
    TestSupport::TempDir dir;
};

// Builds one entry as Events returns it: name, space, JSON. The arguments video_ads_watch,
// speed_up and watched yield video_ads_watch
// {"ad_type":"rewarded","placement":"speed_up","connection":true,"result":"watched"}.
std::string Ad(const char* event, const char* placement, const char* result) {
    return std::string(event) + R"( {"ad_type":"rewarded","placement":")" + placement +
           R"(","connection":true,"result":")" + result + R"("})";
}

// Every way a video can end, from the request to the screen's callback and the relayed events.
TEST_F(AdsManagerTest, EveryAnswerArrivesOnceOnALaterFrameAndIsRelayedToAnalytics) {
    enum class Player { Watches, ClosesEarly, CollectsAtOnce, LeavesTheScene };
    struct Case {
        const char* name;
        EAdsAnswer answer;
        Player player;
        const char* placement;
        std::string expected;  // "finished 1", "finished 0", "dismissed", "" (nothing called)
        float seconds;         // real seconds from the request to the answer (-1: no request)
        std::string logLine;
        std::vector<std::string> events;
    };
    // The close button means two things: pressed at 3 seconds it dismisses, pressed once
    // VideoSeconds have passed it collects. Left alone, a finished video waits CollectSeconds
    // longer before it answers. A failed display relays an error event in place of the started and
    // watch events.
    const Case cases[] = {
        {"watched",
         EAdsAnswer::OK,
         Player::Watches,
         "speed_up",
         "finished 1",
         AdsManager::VideoSeconds + SimulatedRewardedVideo::CollectSeconds,
         "Rewarded video speed_up: finished",
         {Ad("video_ads_available", "speed_up", "available"), Ad("video_ads_started", "speed_up", "available"),
          Ad("video_ads_watch", "speed_up", "watched")}},
        {"collected with the close button",
         EAdsAnswer::OK,
         Player::CollectsAtOnce,
         "combat_lootbox",
         "finished 1",
         AdsManager::VideoSeconds,
         "Rewarded video combat_lootbox: finished",
         {Ad("video_ads_available", "combat_lootbox", "available"),
          Ad("video_ads_started", "combat_lootbox", "available"), Ad("video_ads_watch", "combat_lootbox", "watched")}},
        {"closed early",
         EAdsAnswer::OK,
         Player::ClosesEarly,
         "speed_up",
         "dismissed",
         3,
         "Rewarded video speed_up: dismissed",
         {Ad("video_ads_available", "speed_up", "available"), Ad("video_ads_started", "speed_up", "available"),
          Ad("video_ads_watch", "speed_up", "canceled")}},
        {"given up half-way",
         EAdsAnswer::DISMISS,
         Player::Watches,
         "roulette_play",
         "dismissed",
         AdsManager::VideoSeconds / 2,
         "Rewarded video roulette_play: dismissed",
         {Ad("video_ads_available", "roulette_play", "available"),
          Ad("video_ads_started", "roulette_play", "available"), Ad("video_ads_watch", "roulette_play", "canceled")}},
        {"failed",
         EAdsAnswer::FAIL,
         Player::Watches,
         "roulette_play",
         "finished 0",
         SimulatedRewardedVideo::FailSeconds,
         "Rewarded video roulette_play: failed",
         {Ad("video_ads_available", "roulette_play", "available"),
          R"(ad_display_error {"network":"stand-in","error_message":"simulated display failure","error_code":"DISPLAY_FAILED","ad_load_failure_info":"NULL","placement":"roulette_play"})"}},
        {"scene changed under it",
         EAdsAnswer::OK,
         Player::LeavesTheScene,
         "speed_up",
         "",
         3,
         "Rewarded video speed_up: dismissed",
         {Ad("video_ads_available", "speed_up", "available"), Ad("video_ads_started", "speed_up", "available"),
          Ad("video_ads_watch", "speed_up", "canceled")}},
        {"none available",
         EAdsAnswer::NONE,
         Player::Watches,
         "speed_up",
         "",
         -1,
         "",
         {Ad("video_ads_available", "speed_up", "not_available")}},
    };
    // An empty scene is enough, since only the change itself matters.
    SceneManager::Register("AdsTestScene", [] {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. Without a fresh event file and log, a line such as
        // "Rewarded video speed_up: dismissed", expected by two cases, could be satisfied by the
        // earlier one.
        std::filesystem::remove(dir.File(AnalyticsReporter::FileName));
        log->Clear();
        AdsManager::SetAnswer(c.answer);
        EXPECT_EQ(AdsManager::Answer(), c.answer);
        auto* ads = AdsManager::Get();
        std::vector<std::string> got;
        const long asked = Time::FrameCount();
        const int ticket = ads->ShowRewardedVideo(
            c.placement, [&](bool ok) { got.push_back(ok ? "finished 1" : "finished 0"); },
            [&] { got.push_back("dismissed"); });
        EXPECT_TRUE(got.empty()) << "never inside the request";
        if (c.seconds < 0) {
            EXPECT_EQ(ticket, 0);
            EXPECT_FALSE(ads->IsShowing());
            // A second of frames passes to show that a refused request, ticket 0, isn't answered
            // late either.
            Step(60);
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(Events(), c.events);
            continue;
        }
        ASSERT_NE(ticket, 0);
        EXPECT_TRUE(ads->IsShowing());
        EXPECT_FALSE(ads->IsRewardedVideoAvailable(c.placement)) << "one video at a time";
        ASSERT_TRUE(Overlay() && Overlay()->ActiveInHierarchy());
        Step();
        if (c.answer == EAdsAnswer::FAIL) {
            EXPECT_EQ(Shown("Caption"), Plumora::Locale::GetText("SID_AD_FAILED"));
        } else {
            EXPECT_EQ(Shown("Countdown"), "5");
            // 120 frames are two seconds at 60 a second, which takes the countdown from 5 to 3.
            Step(120);
            EXPECT_EQ(Shown("Countdown"), "3");
        }
        long answeredAt = -1;
        // The limit is the expected time plus two seconds: 300 frames for an answer at 3 seconds.
        // If a callback came while the video was still showing, the loop would stop with
        // answeredAt at -1 and the assertion after it would fail.
        const int maxFrames = static_cast<int>(c.seconds * 60) + 120;
        for (int f = 0; f < maxFrames && answeredAt < 0 && got.empty(); ++f) {
            const double played = (Time::FrameCount() - asked) / 60.0;
            if (c.player == Player::ClosesEarly && played >= c.seconds) ads->OnCloseClick();
            // The extra 0.05 seconds, three frames, let the reward caption appear before the
            // click; a click before the video's end would dismiss it instead.
            if (c.player == Player::CollectsAtOnce && played >= c.seconds + 0.05) {
                EXPECT_EQ(Shown("Caption"), Plumora::Locale::GetText("SID_AD_REWARD"));
                ads->OnCloseClick();
            }
            if (c.player == Player::LeavesTheScene && played >= c.seconds) {
                SceneManager::LoadScene("AdsTestScene");
                Step();
                EXPECT_FALSE(Overlay()->ActiveInHierarchy()) << "the overlay goes with the scene";
            }
            Step();
            if (!ads->IsShowing()) answeredAt = Time::FrameCount();
        }
        ASSERT_GE(answeredAt, 0) << "the video never ended";
        // Frames are turned into seconds at 60 a second. Players who act get the 0.05 offset, and
        // the tolerance of 0.1 allows six frames either way.
        EXPECT_NEAR((answeredAt - asked) / 60.0, c.seconds + (c.player == Player::Watches ? 0 : 0.05), 0.1);
        // Another second gives the callback its later frame and would expose a second call, as got
        // must hold exactly one entry, or none after a scene change.
        Step(60);
        EXPECT_EQ(got, c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});
        EXPECT_FALSE(Overlay()->ActiveInHierarchy());
        EXPECT_TRUE(Logged(LogLevel::Info, c.logLine));
        EXPECT_EQ(Events(), c.events);
    }
}

// A screen that goes away drops its callbacks: the video plays on and its answer reaches no one.
TEST_F(AdsManagerTest, RemovedListenersHearNothingAndTheNextVideoCanFollow) {
    AdsManager::SetAnswer(EAdsAnswer::OK);
    auto* ads = AdsManager::Get();
    int calls = 0;
    const int ticket = ads->ShowRewardedVideo(
        "speed_up", [&](bool) { ++calls; }, [&] { ++calls; });
    Step(10);
    ads->RemoveListeners(ticket);
    // 420 frames, seven seconds, outlast the video and its collecting time, so a count of 0 means
    // that both callbacks were dropped, not that they were still to come.
    Step(60 * 7);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_TRUE(ads->IsRewardedVideoAvailable("speed_up"));
    // A nonzero ticket shows that an answer nobody heard still frees the service for the next
    // request.
    EXPECT_NE(ads->ShowRewardedVideo(
                  "speed_up", [&](bool) { ++calls; }, [&] { ++calls; }),
              0);
}

}  // namespace
