/*
 * Checks the static Platform front, which passes calls on to whichever platform is installed.
 * Notification times reach that platform in UTC, and background changes are raised once per
 * change. A video answer goes from the platform back through the front, which holds it until the
 * next frame and delivers just the first one. The tests use the fixture's recording NullPlatform,
 * and a local platform whose answers are triggered by hand. The last test drives the background
 * state with SDL events through a real Application.
 */
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

using Result = RewardedVideoResult;

class PlatformTest : public TestSupport::EngineFixture {};

// Fills in what these tests compare; the other fields keep their defaults.
LocalNotification Note(int id, std::string title, DateTime fireTime) {
    LocalNotification n;
    n.id = id;
    n.channel = "kordanalerts";
    n.title = std::move(title);
    n.fireTime = fireTime;
    return n;
}

TEST_F(PlatformTest, TheNullPlatformRecordsEveryCallInOrder) {
    // In seconds: local time runs three hours ahead of UTC, so 16:00 local below must arrive as
    // 13:00.
    clock->SetOffset(3 * 3600);
    Platform::OpenURL("https://example.org/terms");
    // A refused address still appears among the calls, but not among the opened addresses.
    EXPECT_FALSE(Platform::OpenURL(""));
    Platform::HapticPulse(HapticStrength::Heavy);
    Platform::HapticPulse(HapticStrength::Light);
    Platform::RegisterNotificationChannel({"kordanalerts", "Game Channel", "Generic notifications"});
    // A local fire time reaches the platform as the same instant in UTC.
    Platform::ScheduleNotification(Note(7, "Box", DateTime(2026, 12, 23, 16, 0, 0, 0, DateTime::Kind::Local)));
    Platform::ScheduleNotification(Note(2, "Day 2", DateTime(2026, 12, 24, 19, 0, 0, 0, DateTime::Kind::Utc)));
    Platform::ScheduleNotification(Note(7, "Box again", DateTime(2026, 12, 23, 17, 0, 0, 0, DateTime::Kind::Utc)));
    // Nothing has id 5; the call is recorded and the set stays as it is.
    Platform::CancelNotification(5);
    Platform::RequestStoreReview();

    // Comparing the whole list pins the order too. Both schedulings of id 7 are listed, although
    // the set keeps just the second.
    EXPECT_EQ(platform->Calls(), (std::vector<std::string>{
                                     "OpenURL https://example.org/terms",
                                     "OpenURL ",
                                     "HapticPulse Heavy",
                                     "HapticPulse Light",
                                     "RegisterNotificationChannel kordanalerts",
                                     "ScheduleNotification 7 kordanalerts 2026-12-23T13:00:00.0000000Z",
                                     "ScheduleNotification 2 kordanalerts 2026-12-24T19:00:00.0000000Z",
                                     "ScheduleNotification 7 kordanalerts 2026-12-23T17:00:00.0000000Z",
                                     "CancelNotification 5",
                                     "RequestStoreReview",
                                 }));
    EXPECT_EQ(platform->OpenedURLs(), std::vector<std::string>{"https://example.org/terms"});
    EXPECT_EQ(platform->Pulses(), (std::vector{HapticStrength::Heavy, HapticStrength::Light}));
    EXPECT_EQ(platform->StoreReviewRequests(), 1);
    ASSERT_EQ(platform->Channels().size(), 1u);
    EXPECT_EQ(platform->Channels()[0].description, "Generic notifications");

    // The same id replaced the first box reminder; the set reads in id order.
    auto scheduled = Platform::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, 2);
    EXPECT_EQ(scheduled[1].title, "Box again");
    Platform::CancelNotification(2);
    EXPECT_EQ(Platform::ScheduledNotifications().size(), 1u);
    Platform::CancelAllNotifications();
    EXPECT_TRUE(Platform::ScheduledNotifications().empty());
    EXPECT_EQ(platform->Calls().back(), "CancelAllNotifications");

    // A long headless run keeps only the latest records.
    for (std::size_t i = 0; i < NullPlatform::MaxRecorded + 10; ++i) Platform::HapticPulse(HapticStrength::Medium);
    // Two pulses were already recorded, so twelve too many came in all. Finding Medium at the
    // front shows that the early Heavy and Light were dropped.
    EXPECT_EQ(platform->Pulses().size(), NullPlatform::MaxRecorded);
    EXPECT_EQ(platform->Calls().size(), NullPlatform::MaxRecorded);
    EXPECT_EQ(platform->Pulses().front(), HapticStrength::Medium);
    platform->ClearRecorded();
    EXPECT_TRUE(platform->Calls().empty());
}

TEST_F(PlatformTest, TheDeviceLanguageIsTheFirstPreferredOne) {
    // No language is set yet, which must give an empty answer and not a read past an empty list.
    EXPECT_EQ(Platform::DeviceLanguage(), "");
    platform->SetPreferredLanguages({"ru_RU", "en_GB"});
    EXPECT_EQ(Platform::DeviceLanguage(), "ru_RU");
    EXPECT_EQ(Platform::PreferredLanguages().size(), 2u);
}

// Asks for a video from inside one of a component's hooks, as a screen would; Start and
// FixedUpdate run before the frame's systems, Update after them.
struct VideoAsker : Component {
    enum class Hook { Start, FixedUpdate, Update } hook = Hook::Update;
    std::string placement = "speed_up";
    // -1 means not asked yet. It also keeps the request to one, although Update and FixedUpdate
    // run again and again.
    long askedAt = -1;
    std::vector<std::pair<Result, long>> answers;  // result and the frame it arrived in
    // True if the callback had already run by the time ShowRewardedVideo returned.
    bool answeredInsideRequest = false;
    void Start() override { Ask(Hook::Start); }
    void FixedUpdate() override { Ask(Hook::FixedUpdate); }
    void Update() override { Ask(Hook::Update); }
    // Every hook calls this with its own name; only the chosen one gets through, and only the
    // first time.
    void Ask(Hook in) {
        if (in != hook || askedAt >= 0) return;
        askedAt = Time::FrameCount();
        // The callback holds a pointer to this component, which must therefore live until the
        // answer arrives.
        Platform::ShowRewardedVideo(placement, [this](Result r) { answers.emplace_back(r, Time::FrameCount()); });
        answeredInsideRequest = !answers.empty();
    }
};

TEST_F(PlatformTest, AVideoAnswersOnceOnALaterFrameWhateverTheStandInSays) {
    using Hook = VideoAsker::Hook;
    // The hooks differ so that requests are made both before and after the frame's systems run;
    // the delay must come out the same.
    struct Case {
        const char* name;
        RewardedVideoStandIn standIn;
        Hook hook;
        bool available;
        Result expected;
    } cases[] = {
        {"ok", {true, Result::FinishedSuccess}, Hook::Start, true, Result::FinishedSuccess},
        {"fail", {true, Result::FinishedFailure}, Hook::FixedUpdate, true, Result::FinishedFailure},
        {"dismiss", {true, Result::Dismissed}, Hook::Update, true, Result::Dismissed},
        {"none", {false, Result::FinishedSuccess}, Hook::Start, false, Result::FinishedFailure},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        platform->SetRewardedVideo(c.standIn);
        EXPECT_EQ(Platform::IsRewardedVideoAvailable("speed_up"), c.available);
        auto* asker = GameObject::Create("Asker")->AddComponent<VideoAsker>();
        // Set before the first frame, since Start may be the hook that asks.
        asker->hook = c.hook;
        // The frame that asks depends on the hook, so frames are stepped until it has happened,
        // five at most.
        ASSERT_TRUE(StepUntil([&] { return asker->askedAt >= 0; }, 5));
        EXPECT_FALSE(asker->answeredInsideRequest);
        EXPECT_TRUE(asker->answers.empty());  // not later in the frame that asked either
        Step();
        ASSERT_EQ(asker->answers.size(), 1u);
        EXPECT_EQ(asker->answers[0].first, c.expected);
        // Exactly one frame later, whichever hook asked.
        EXPECT_EQ(asker->answers[0].second, asker->askedAt + 1);
        Step(5);
        EXPECT_EQ(asker->answers.size(), 1u);
        EXPECT_EQ(platform->VideoRequests(), std::vector<std::string>{"speed_up"});
        // The platform stays installed from case to case. Without this the next case would find
        // two requests in the list.
        platform->ClearRecorded();
    }
}

// A platform whose ad network answers whenever the test says, as often as it likes.
class LateAnsweringPlatform final : public IPlatform {
public:
    bool OpenURL(const std::string&) override { return true; }
    void HapticPulse(HapticStrength) override {}
    void RegisterNotificationChannel(const NotificationChannel&) override {}
    void ScheduleNotification(const LocalNotification&) override {}
    void CancelNotification(int) override {}
    void CancelAllNotifications() override {}
    std::vector<LocalNotification> ScheduledNotifications() override { return {}; }
    bool IsRewardedVideoAvailable(const std::string&) override { return true; }
    void ShowRewardedVideo(const std::string&, RewardedVideoDone answer) override {
        // Kept and not called, so that the test can answer when it likes and call the same
        // callback twice.
        pending.push_back(std::move(answer));
    }
    void RequestStoreReview() override {}
    std::vector<std::string> PreferredLanguages() override { return {}; }
    // Three steps must give three updates, one per frame.
    void Update() override { ++updates; }
    std::vector<RewardedVideoDone> pending;
    int updates = 0;
};

TEST_F(PlatformTest, ALateOrRepeatedAnswerIsDeliveredOnceAndSurvivesASceneChange) {
    SceneManager::Register("PlatformTestA", [] {});
    SceneManager::Register("PlatformTestB", [] {});
    auto owned = std::make_unique<LateAnsweringPlatform>();
    // Taken before the move, because Platform owns the object afterwards. It stays valid while
    // this platform is installed.
    auto* late = owned.get();
    Platform::Use(std::move(owned));
    std::vector<Result> got;
    Platform::ShowRewardedVideo("combat_lootbox", [&](Result r) { got.push_back(r); });
    Step(3);
    EXPECT_TRUE(got.empty());  // the network has not answered yet
    EXPECT_EQ(late->updates, 3);

    // The answer comes during a frame, twice, while the scene changes.
    struct Answerer : Component {
        // Has to be set before the first frame, as Update uses it without a check.
        LateAnsweringPlatform* late;
        void Update() override {
            if (late->pending.empty()) return;
            // The two answers differ, so the result shows which one was delivered: the first
            // counts and the second is dropped.
            late->pending[0](Result::Dismissed);
            late->pending[0](Result::FinishedSuccess);
            // Done after both calls, since clearing destroys the callbacks. It also makes later
            // updates return early.
            late->pending.clear();
            // Asked for in the same frame as the answer, so the answer has to outlast the scene in
            // which it was given.
            SceneManager::LoadScene("PlatformTestB");
        }
    };
    SceneManager::LoadScene("PlatformTestA");
    // Lets the first scene come in, so that the Answerer is created in it and not in the scene
    // being left.
    Step();
    GameObject::Create("Answerer")->AddComponent<Answerer>()->late = late;
    Step();
    EXPECT_TRUE(got.empty());  // not inside the frame that answered
    Step();
    EXPECT_EQ(got, std::vector<Result>{Result::Dismissed});
    Step(3);
    EXPECT_EQ(got.size(), 1u);

    // A reset between runs drops what is still waiting.
    Platform::ShowRewardedVideo("roulette_play", [&](Result r) { got.push_back(r); });
    // The list was cleared above, so index 0 is now this new request. It is answered, but no frame
    // has delivered it yet when the reset comes.
    late->pending[0](Result::FinishedSuccess);
    Runtime::Get().Reset();
    Step(2);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(PlatformTest, BackgroundAndForegroundAreRaisedOncePerChange) {
    std::vector<std::string> seen;
    auto b = Platform::EventOnBackground().Add([&] { seen.push_back("background"); });
    auto f = Platform::EventOnForeground().Add([&] { seen.push_back("foreground"); });
    // Minimised and then sent to the background by the system: one change.
    for (bool background : {false, true, true, false, false, true}) Platform::SetInBackground(background);
    // Of the six calls only the second, fourth and sixth change the state. The first repeats the
    // foreground state the platform starts in.
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "foreground", "background"}));
    EXPECT_TRUE(Platform::InBackground());
    Platform::Use(std::make_unique<NullPlatform>());  // a new platform starts in the foreground, silently
    EXPECT_FALSE(Platform::InBackground());
    EXPECT_EQ(seen.size(), 3u);
    // The handlers write to a local list but are held by static events, so they must be removed
    // before the test returns.
    Platform::EventOnBackground().Remove(b);
    Platform::EventOnForeground().Remove(f);
}

TEST_F(PlatformTest, TheMainLoopReportsWhatTheSystemSays) {
    // SDL's dummy video driver needs no display, so the application can run here with headless
    // off. It must be chosen before Init starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    AppOptions options;
    options.headless = false;
    Application app(options);
    ASSERT_TRUE(app.Init()) << app.Error();
    std::vector<std::string> seen;
    auto b = Platform::EventOnBackground().Add([&] { seen.push_back("background"); });
    auto f = Platform::EventOnForeground().Add([&] { seen.push_back("foreground"); });
    // SDL_PushEvent copies the event, so a local one will do. The window argument matters for
    // window events only and otherwise stays at its default.
    auto push = [&](Uint32 type, SDL_WindowEventID window = SDL_WINDOWEVENT_NONE) {
        SDL_Event e{};
        e.type = type;
        e.window.event = static_cast<Uint8>(window);
        SDL_PushEvent(&e);
    };
    // Minimised, then sent to the background as a phone does: the game hears it once.
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_APP_WILLENTERBACKGROUND);
    app.Step(1.0 / 60);
    EXPECT_TRUE(Platform::InBackground());
    // One restore undoes both the minimising and the background event: the state is a flag and not
    // a count.
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    app.Step(1.0 / 60);
    EXPECT_FALSE(Platform::InBackground());
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    app.Step(1.0 / 60);
    // The last two entries come from events pushed before a single step, so changes within one
    // frame are raised one by one and not merged into the final state.
    EXPECT_EQ(seen, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    Platform::EventOnBackground().Remove(b);
    Platform::EventOnForeground().Remove(f);
}

}  // namespace
