/*
 * Holds the installed platform and the state that outlives it in one function-local State, and
 * puts a queue between a platform's video answers and the game. A request adds a PendingVideo, the
 * platform's answer fills in its result, and PlatformSystem calls the game back from BeforeUpdate
 * on a later frame. Background changes go through the same State, which raises an event only on a
 * real change.
 */
#include "engine/platform/Platform.h"

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/NullPlatform.h"

namespace Engine {
namespace {

struct PendingVideo {
    long requestFrame;
    RewardedVideoDone done;
    // Empty until the platform answers; an entry without a result stays in the queue.
    std::optional<RewardedVideoResult> result;
};

struct State {
    // Starts with a NullPlatform, so Get has something to return before Use is called.
    std::unique_ptr<IPlatform> platform = std::make_unique<NullPlatform>();
    std::vector<std::shared_ptr<PendingVideo>> videos;
    bool background = false;
    Event<> onBackground, onForeground;
};
State& S() {
    static State s;
    return s;
}

// Answered videos are handed to their callers here, at the start of a frame after the one
// that asked; the platform's own per-frame work runs here too.
class PlatformSystem final : public System {
public:
    void BeforeUpdate() override {
        auto& s = S();
        const long frame = Time::FrameCount();
        // Due entries leave the queue before any callback runs, because a callback may ask for
        // another video and so grow s.videos. A request made and answered on frame 10 is handed
        // over on frame 11 at the earliest.
        std::vector<std::shared_ptr<PendingVideo>> ready;
        std::erase_if(s.videos, [&](const std::shared_ptr<PendingVideo>& v) {
            if (!v->result || v->requestFrame >= frame) return false;
            ready.push_back(v);
            return true;
        });
        for (auto& v : ready)
            if (v->done) v->done(*v->result);
        // Runs after the handover, so a video answered in this update is delivered on the next
        // frame.
        s.platform->Update();
    }
    // The queue holds the lasting reference to each request, so clearing it also makes late
    // answers find nothing.
    void OnReset() override { S().videos.clear(); }
};

// Adds the system only once; a second one would update the platform twice a frame.
void EnsureSystem() {
    if (!Runtime::Get().FindSystem<PlatformSystem>()) Runtime::Get().AddSystem(std::make_shared<PlatformSystem>());
}

}  // namespace

const char* ToString(HapticStrength strength) {
    switch (strength) {
        case HapticStrength::Light:
            return "Light";
        case HapticStrength::Medium:
            return "Medium";
        case HapticStrength::Heavy:
            return "Heavy";
    }
    return "?";
}

const char* ToString(RewardedVideoResult result) {
    switch (result) {
        case RewardedVideoResult::FinishedSuccess:
            return "finished";
        case RewardedVideoResult::FinishedFailure:
            return "failed";
        case RewardedVideoResult::Dismissed:
            return "dismissed";
    }
    return "?";
}

void Platform::Use(std::unique_ptr<IPlatform> platform) {
    auto& s = S();
    s.platform = platform ? std::move(platform) : std::make_unique<NullPlatform>();
    // Set directly, so no foreground event is raised; the event subscribers in State are kept.
    s.background = false;
    EnsureSystem();
}

IPlatform& Platform::Get() { return *S().platform; }

void Platform::ScheduleNotification(const LocalNotification& notification) {
    LocalNotification utc = notification;
    utc.fireTime = notification.fireTime.ToUniversalTime();
    Get().ScheduleNotification(utc);
}

void Platform::ShowRewardedVideo(const std::string& placement, RewardedVideoDone done) {
    EnsureSystem();
    auto pending = std::make_shared<PendingVideo>(PendingVideo{Time::FrameCount(), std::move(done), std::nullopt});
    // Queued before the platform is asked, since the answer may come inside that call.
    S().videos.push_back(pending);
    std::weak_ptr<PendingVideo> weak = pending;
    Get().ShowRewardedVideo(placement, [weak](RewardedVideoResult result) {
        // Only the first answer counts; one for a dropped request goes nowhere.
        if (auto v = weak.lock(); v && !v->result) v->result = result;
    });
}

std::string Platform::DeviceLanguage() {
    auto all = PreferredLanguages();
    return all.empty() ? std::string() : all.front();
}

void Platform::SetInBackground(bool background) {
    auto& s = S();
    if (s.background == background) return;
    // Stored before the event, so handlers that read InBackground see the new state.
    s.background = background;
    (background ? s.onBackground : s.onForeground).Invoke();
}

bool Platform::InBackground() { return S().background; }
Event<>& Platform::EventOnBackground() { return S().onBackground; }
Event<>& Platform::EventOnForeground() { return S().onForeground; }

}  // namespace Engine
