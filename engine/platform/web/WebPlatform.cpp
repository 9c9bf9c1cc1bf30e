/*
 * Connects the platform interface to browser calls through small JavaScript functions, and hands
 * notifications and rewarded videos to an inner DesktopPlatform. Changes to the notification set
 * are followed by SaveToStorage, which copies the data folder to the browser's storage when there
 * is one. The page's visibility event drives the background state directly, outside the frame
 * loop. Where a browser feature is absent, the code checks first and skips the call or reports
 * failure.
 */
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/web/WebMainLoop.h"

// The blocks below are JavaScript, kept as they are written.
// clang-format off
// The languages joined by ',', each with '-' turned into '_', written into out (size bytes);
// returns the bytes the whole text needs.
EM_JS(int, kordan_browser_languages, (char* out, int size), {
    var list = [];
    if (typeof navigator !== 'undefined') {
        // The full ordered list is preferred; the single language is used only when that list is
        // absent or empty.
        if (navigator.languages && navigator.languages.length)
            list = Array.from(navigator.languages);
        else if (navigator.language)
            list = [navigator.language];
    }
    var text = list.filter(function (l) { return typeof l === 'string' && l.length > 0; })
                   .map(function (l) { return l.split('-').join('_'); })
                   .join(',');
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});

EM_JS(int, kordan_can_vibrate, (),
      { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0; });

EM_JS(void, kordan_vibrate, (int ms), {
    try {
        // A pulse is optional, so an exception from the browser is dropped instead of stopping the
        // game.
        navigator.vibrate(ms);
    } catch (e) {
    }
});

// 1 when a tab opened, 0 when the browser refused (a pop-up blocker). The new page gets no
// hold on the game's.
EM_JS(int, kordan_open_tab, (const char* url), {
    if (typeof window === 'undefined') return 0;
    var tab = null;
    try {
        // If this throws, tab stays null and the call reports 0, the same as a refused tab.
        tab = window.open(UTF8ToString(url), '_blank');
    } catch (e) {
    }
    if (!tab) return 0;
    try {
        // The tab is already open here, so a failure to clear its opener still returns 1.
        tab.opener = null;
    } catch (e) {
    }
    return 1;
});

// Scripts can also run where no page exists, such as under Node; the constructor then skips the
// visibility listener.
EM_JS(int, kordan_has_document, (), { return typeof document !== 'undefined' ? 1 : 0; });
// clang-format on

namespace Engine {
namespace {

// SetInBackground runs the game's handlers before it returns, so what they write is already in the
// data folder when the copy is asked for. Reversing the two steps would leave those writes out of
// the copy.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Platform::SetInBackground(e->hidden != 0);
    // What the game wrote on the way out (the reminders it schedules) must reach the
    // browser's storage before the tab is frozen or closed.
    if (e->hidden) Web::PersistStorage();
    return EM_FALSE;
}

}  // namespace

// options is moved into options_ first, and notifications_ is then built from options_. This
// relies on options_ being declared before notifications_ in the class.
WebPlatform::WebPlatform(WebPlatformOptions options)
    : options_(std::move(options)), notifications_(DesktopPlatformOptions{options_.dataDir, options_.video}) {
    if (kordan_has_document()) {
        listening_ =
            emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange) == EMSCRIPTEN_RESULT_SUCCESS;
        if (!listening_) Log::Warning("The page's visibility cannot be followed; the game stays in the foreground");
    }
}

WebPlatform::~WebPlatform() {
    // Passing a null callback removes the listener; it is done only when registering succeeded.
    if (listening_) emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

bool WebPlatform::OpenURL(const std::string& url) {
    if (url.empty()) return false;
    auto* app = Application::Current();
    // Without a window the address is only logged, yet the call counts as a success, so headless
    // runs follow the same path as a link that opened.
    if (!app || app->Headless()) {
        Log::Info("Not opening " + url + " without a window");
        return true;
    }
    if (!kordan_open_tab(url.c_str())) {
        Log::Warning("Unable to open " + url + ": the browser did not open a tab");
        return false;
    }
    return true;
}

bool WebPlatform::CanVibrate() { return kordan_can_vibrate() != 0; }

int WebPlatform::VibrationMs(HapticStrength strength) {
    // The desktop's rumble lengths.
    return strength == HapticStrength::Heavy ? 60 : strength == HapticStrength::Medium ? 40 : 20;
}

void WebPlatform::HapticPulse(HapticStrength strength) {
    if (CanVibrate()) kordan_vibrate(VibrationMs(strength));
}

void WebPlatform::RegisterNotificationChannel(const NotificationChannel& channel) {
    notifications_.RegisterNotificationChannel(channel);
    // The inner platform changes its set first, so the copy includes the change; the other
    // notification methods keep this order.
    SaveToStorage();
}

void WebPlatform::ScheduleNotification(const LocalNotification& notification) {
    notifications_.ScheduleNotification(notification);
    SaveToStorage();
}

void WebPlatform::CancelNotification(int id) {
    notifications_.CancelNotification(id);
    SaveToStorage();
}

void WebPlatform::CancelAllNotifications() {
    notifications_.CancelAllNotifications();
    SaveToStorage();
}

std::vector<LocalNotification> WebPlatform::ScheduledNotifications() { return notifications_.ScheduledNotifications(); }

// Delivery removes notifications from the set, so a smaller count after the update means there is
// something to save. Comparing counts avoids asking for a storage copy on every frame.
void WebPlatform::Update() {
    const auto before = notifications_.ScheduledNotifications().size();
    notifications_.Update();
    if (notifications_.ScheduledNotifications().size() != before) SaveToStorage();
}

bool WebPlatform::IsRewardedVideoAvailable(const std::string& placement) {
    return notifications_.IsRewardedVideoAvailable(placement);
}

void WebPlatform::ShowRewardedVideo(const std::string& placement, RewardedVideoDone answer) {
    notifications_.ShowRewardedVideo(placement, std::move(answer));
}

SimulatedRewardedVideo* WebPlatform::SimulatedVideo() { return notifications_.SimulatedVideo(); }

void WebPlatform::RequestStoreReview() { Log::Info("Store review requested; the browser has no store"); }

std::vector<std::string> WebPlatform::BrowserLanguages() {
    std::vector<std::string> out;
    std::string text(256, '\0');
    // The size needed includes the ending zero: "en_GB,ru" is 8 characters and needs 9 bytes. Up
    // to 255 bytes of text fit the first buffer; longer text is cut there and read again into one
    // of the exact size.
    const int needed = kordan_browser_languages(text.data(), static_cast<int>(text.size()));
    if (needed > static_cast<int>(text.size())) {
        text.assign(static_cast<std::size_t>(needed), '\0');
        kordan_browser_languages(text.data(), needed);
    }
    // Cuts the ending zero and the unused padding, which would otherwise become part of the last
    // tag.
    text.resize(text.find('\0'));
    // For "en_GB,ru" the first comma is at 5, giving "en_GB", and at becomes 6. No comma follows,
    // so the end, 8, closes "ru", and at becomes 9, which ends the loop. Empty pieces are skipped,
    // and empty text gives an empty list.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        if (comma > at) out.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

// With no data folder the notifications live in memory only, so there is nothing to copy.
void WebPlatform::SaveToStorage() {
    if (!options_.dataDir.empty()) Web::PersistStorage();
}

}  // namespace Engine
#endif
