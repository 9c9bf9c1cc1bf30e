/*
 * Keeps notification channels and scheduled notifications in two maps, read from a JSON file at
 * construction and written back whole by Save. Update has to run regularly: it plays the simulated
 * video on and removes the notifications that have fallen due. Links and pulses reach SDL only
 * when Windowed() holds. With no data directory path_ stays empty, Load and Save return at once,
 * and the maps live in memory alone.
 */
#include "engine/platform/DesktopPlatform.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace Engine {
namespace {

// Only a window run touches the system: a desktop platform made in a headless process (a
// test) opens no browser and no haptic device.
bool Windowed() {
    auto* app = Application::Current();
    // A process without a current application counts as headless too.
    return app && !app->Headless();
}

Json ToJson(const LocalNotification& n) {
    return Json{{"id", n.id},
                {"channel", n.channel},
                {"title", n.title},
                {"text", n.text},
                {"fireTime", n.fireTime.ToIso8601()},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon}};
}

LocalNotification NotificationFromJson(const Json& j) {
    LocalNotification n;
    // A fraction or an id no int holds would not survive the cast.
    const Json& id = j.at("id");
    // The 64-bit value is compared with itself narrowed to int: 4294967297 would narrow to 1, so
    // it is refused instead of taking the place of notification 1. The error is a Json exception
    // so that the single catch in Load handles it like a parse error.
    if (!id.is_number_integer() || id.get<std::int64_t>() != static_cast<int>(id.get<std::int64_t>()))
        throw Json::other_error::create(501, "id is not a whole number", &j);
    n.id = id.get<int>();
    JsonReadField(j, "channel", n.channel);
    JsonReadField(j, "title", n.title);
    JsonReadField(j, "text", n.text);
    JsonReadField(j, "smallIcon", n.smallIcon);
    JsonReadField(j, "largeIcon", n.largeIcon);
    auto time = DateTime::ParseIso8601(j.at("fireTime").get<std::string>());
    if (!time) throw Json::other_error::create(501, "fireTime is not a time", &j);
    // Update compares fireTime with a UTC clock, so a time written with another offset is
    // converted here.
    n.fireTime = time->ToUniversalTime();
    return n;
}

}  // namespace

// video_ is built from options_, not from the moved-from parameter; this relies on options_ being
// declared before video_ in the class.
DesktopPlatform::DesktopPlatform(DesktopPlatformOptions options)
    : options_(std::move(options)), video_(options_.video) {
    // Must come before Load, which takes an empty path to mean that nothing is stored.
    if (!options_.dataDir.empty()) path_ = (std::filesystem::path(options_.dataDir) / NotificationsFile).string();
    Load();
}

DesktopPlatform::~DesktopPlatform() {
    // The device has to be closed while its subsystem is still running.
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticTried_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool DesktopPlatform::OpenURL(const std::string& url) {
    if (url.empty()) return false;
    // Without a window the request is only logged and counts as a success; false is left for an
    // empty address or a refusal by SDL.
    if (!Windowed()) {
        Log::Info("Not opening " + url + " without a window");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("Unable to open ") + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// Opens the first haptic device with a simple rumble, once per run.
_SDL_Haptic* DesktopPlatform::Haptic() {
    // A headless call leaves before hapticTried_ is set, so it does not use up the single attempt.
    if (haptic_ || hapticTried_ || !Windowed()) return haptic_;
    // Set before the attempt, so a failure is remembered and later pulses do not probe the
    // hardware again.
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return nullptr;
    SDL_Haptic* h = SDL_HapticOpen(0);
    if (!h) return nullptr;
    if (SDL_HapticRumbleSupported(h) != SDL_TRUE || SDL_HapticRumbleInit(h) != 0) {
        SDL_HapticClose(h);
        return nullptr;
    }
    // Stored only once rumble is ready, so a non-null haptic_ can be played without further
    // checks.
    haptic_ = h;
    return haptic_;
}

void DesktopPlatform::HapticPulse(HapticStrength strength) {
    SDL_Haptic* h = Haptic();
    if (!h) return;
    // Power and length grow together: Light is 0.3 for 20 ms, Medium 0.6 for 40 ms, Heavy full
    // power for 60 ms.
    float power = strength == HapticStrength::Heavy ? 1.f : strength == HapticStrength::Medium ? 0.6f : 0.3f;
    Uint32 ms = strength == HapticStrength::Heavy ? 60 : strength == HapticStrength::Medium ? 40 : 20;
    SDL_HapticRumblePlay(h, power, ms);
}

void DesktopPlatform::RegisterNotificationChannel(const NotificationChannel& channel) {
    channels_[channel.id] = channel;
    Save();
}

void DesktopPlatform::ScheduleNotification(const LocalNotification& notification) {
    // One entry per id: scheduling id 7 twice keeps only the second notification.
    scheduled_[notification.id] = notification;
    Save();
}

void DesktopPlatform::CancelNotification(int id) {
    // An unknown id erases nothing, and the file is then left alone.
    if (scheduled_.erase(id)) Save();
}

void DesktopPlatform::CancelAllNotifications() {
    scheduled_.clear();
    Save();
}

std::vector<LocalNotification> DesktopPlatform::ScheduledNotifications() {
    std::vector<LocalNotification> out;
    // The result is a copy in ascending id order, not in order of fire time, so a caller may
    // cancel entries while walking it.
    for (auto& [id, n] : scheduled_) out.push_back(n);
    return out;
}

void DesktopPlatform::Update() {
    // Runs before the early return below, so the video advances even when nothing is scheduled.
    video_.Update(Time::UnscaledDeltaTime());
    if (scheduled_.empty()) return;
    const DateTime now = WallClock::UtcNow();
    bool delivered = false;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // A time equal to now is already due. Entries loaded from an earlier run whose time has
        // passed go out on the first Update.
        if (it->second.fireTime > now) {
            ++it;
            continue;
        }
        Log::Info(fmt::format("Notification {} delivered: {}", it->first, it->second.title));
        // erase returns the next entry; advancing the erased iterator would be invalid.
        it = scheduled_.erase(it);
        delivered = true;
    }
    // One write covers the whole pass, however many notifications fell due.
    if (delivered) Save();
}

bool DesktopPlatform::IsRewardedVideoAvailable(const std::string&) { return video_.Available(); }

void DesktopPlatform::ShowRewardedVideo(const std::string& placement, RewardedVideoDone answer) {
    // The callback owns copies of the placement and the answer, so it does not depend on this
    // call's parameters staying alive.
    video_.Show(placement, [placement, answer = std::move(answer)](RewardedVideoResult result) {
        Log::Info(fmt::format("Rewarded video {}: {}", placement, ToString(result)));
        if (answer) answer(result);
    });
}

void DesktopPlatform::RequestStoreReview() { Log::Info("Store review requested; this desktop has no store"); }

std::vector<std::string> DesktopPlatform::SystemLanguages() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    // SDL ends the array with an entry whose language is null.
    for (SDL_Locale* l = list; l->language; ++l) {
        std::string tag = l->language;
        // "en" with country "GB" gives "en_GB"; a null country leaves plain "en".
        if (l->country) tag += std::string("_") + l->country;
        out.push_back(std::move(tag));
    }
    SDL_free(list);
    return out;
}

void DesktopPlatform::Load() {
    if (path_.empty()) return;
    std::ifstream in(path_);
    // A file that cannot be opened, as on a first run, is no error and gives no warning.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const Json j = Json::parse(text.str());
        // Filled aside and moved into the members only after every entry has been read, so one bad
        // entry cannot leave a half-loaded set.
        std::map<std::string, NotificationChannel> channels;
        std::map<int, LocalNotification> scheduled;
        // A channel must have an id; a missing name or description becomes empty.
        for (const auto& c : j.at("channels"))
            channels[c.at("id").get<std::string>()] = {c.at("id").get<std::string>(), c.value("name", ""),
                                                       c.value("description", "")};
        for (const auto& n : j.at("notifications")) {
            auto notification = NotificationFromJson(n);
            scheduled[notification.id] = std::move(notification);
        }
        channels_ = std::move(channels);
        scheduled_ = std::move(scheduled);
    } catch (const Json::exception&) {
        Log::Warning(fmt::format("Unreadable notifications file {}; starting with none", path_));
    }
}

void DesktopPlatform::Save() {
    if (path_.empty()) return;
    Json channels = Json::array(), notifications = Json::array();
    for (auto& [id, c] : channels_)
        channels.push_back(Json{{"id", c.id}, {"name", c.name}, {"description", c.description}});
    for (auto& [id, n] : scheduled_) notifications.push_back(ToJson(n));
    const Json j{{"channels", std::move(channels)}, {"notifications", std::move(notifications)}};
    // Written beside and renamed over, so a killed process leaves the old set or the new one.
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(2) << '\n';
        // Returning here skips the rename, so the previous file stays in place.
        if (!out) {
            Log::Warning("Unable to write " + path_);
            return;
        }
    }
    // With an error code a failed rename ends in a warning instead of an exception; the maps in
    // memory keep the change.
    std::error_code ec;
    std::filesystem::rename(temp, path_, ec);
    if (ec) Log::Warning(fmt::format("Unable to write {}: {}", path_, ec.message()));
}

}  // namespace Engine
