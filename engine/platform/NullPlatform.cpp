/*
 * Turns platform requests into text lines and lists held in memory, so nothing outside the process
 * changes. Most requests log a line through Call and then update their own list, map or counter,
 * while Keep bounds the lists of calls, addresses, pulses and videos. Rewarded videos go to the
 * simulated player, and a video with a length needs Update once a frame to run its course on
 * unscaled time.
 */
#include "engine/platform/NullPlatform.h"

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace Engine {
namespace {
template <class T>
void Keep(std::vector<T>& record, T value) {
    // The oldest entry goes first: with 256 kept, adding the 257th leaves entries 2 to 257.
    if (record.size() >= NullPlatform::MaxRecorded) record.erase(record.begin());
    record.push_back(std::move(value));
}
}  // namespace

NullPlatform::NullPlatform(RewardedVideoStandIn video, std::vector<std::string> languages)
    : video_(video), languages_(std::move(languages)) {}

void NullPlatform::Call(std::string line) { Keep(calls_, std::move(line)); }

bool NullPlatform::OpenURL(const std::string& url) {
    Call("OpenURL " + url);
    // An empty address is still logged as a call, but it fails and never enters urls_.
    if (url.empty()) return false;
    Keep(urls_, url);
    return true;
}

void NullPlatform::HapticPulse(HapticStrength strength) {
    Call(std::string("HapticPulse ") + ToString(strength));
    Keep(pulses_, strength);
}

void NullPlatform::RegisterNotificationChannel(const NotificationChannel& channel) {
    Call("RegisterNotificationChannel " + channel.id);
    // Registering an id again replaces its entry and moves it to the end, so ids stay unique.
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(channel);
}

void NullPlatform::ScheduleNotification(const LocalNotification& notification) {
    Call(fmt::format("ScheduleNotification {} {} {}", notification.id, notification.channel,
                     notification.fireTime.ToIso8601()));
    scheduled_[notification.id] = notification;
}

void NullPlatform::CancelNotification(int id) {
    Call(fmt::format("CancelNotification {}", id));
    scheduled_.erase(id);
}

void NullPlatform::CancelAllNotifications() {
    Call("CancelAllNotifications");
    scheduled_.clear();
}

std::vector<LocalNotification> NullPlatform::ScheduledNotifications() {
    std::vector<LocalNotification> out;
    for (auto& [id, n] : scheduled_) out.push_back(n);
    return out;
}

bool NullPlatform::IsRewardedVideoAvailable(const std::string&) { return video_.Available(); }

void NullPlatform::ShowRewardedVideo(const std::string& placement, RewardedVideoDone answer) {
    // The planned answer; the player's close button may still change it.
    const auto& plan = video_.StandIn();
    const auto result = plan.available ? plan.outcome : RewardedVideoResult::FinishedFailure;
    // Logged before Show, which may run the answer at once; calls made by that answer then come
    // later in the record.
    Call(fmt::format("ShowRewardedVideo {} {}", placement, ToString(result)));
    Keep(videos_, placement);
    video_.Show(placement, std::move(answer));
}

void NullPlatform::Update() { video_.Update(Time::UnscaledDeltaTime()); }

void NullPlatform::RequestStoreReview() {
    Call("RequestStoreReview");
    ++reviews_;
}

// Registered channels and scheduled notifications survive this; only the records and the review
// count start over.
void NullPlatform::ClearRecorded() {
    calls_.clear();
    urls_.clear();
    videos_.clear();
    pulses_.clear();
    reviews_ = 0;
}

}  // namespace Engine
