/*
 * Builds the localised reminder texts and schedules a reminder for each opening loot box when the
 * app leaves the screen. Init hands the general texts to the base manager, which also subscribes
 * the two app-state handlers; being virtual, they arrive at the overrides here. Going to the
 * background schedules the base reminders first and then the boxes; coming back cancels both sets,
 * so the next departure starts from fresh data.
 */
#include "services/CNotifications.h"

#include <fmt/format.h>

#include "core/Locale.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Kordan {
namespace {
// Upper-cases ASCII and the Cyrillic letters the game's languages use; other bytes stay.
std::string UpperCase(const std::string& s) {
    // Each Cyrillic letter is two UTF-8 bytes, and raising it can change the first one too, so
    // both are written anew: D1 8F is 0x44F, becomes 0x42F and is stored as D0 AF.
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            continue;
        }
        if ((c == 0xD0 || c == 0xD1) && i + 1 < s.size()) {
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            if (cp >= 0x430 && cp <= 0x44F)
                cp -= 0x20;  // а..я
            else if (cp >= 0x450 && cp <= 0x45F)
                cp -= 0x50;  // ѐ..џ
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::vector<std::string> SplitBars(const std::string& s) {
    // Text without a bar, even empty text, still gives one piece, so the random pick in
    // GetChestsForNotifications has something to choose from.
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = s.find('|'); at != std::string::npos; at = s.find('|', from)) {
        parts.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(s.substr(from));
    return parts;
}

std::string FormatTitle(const std::string& pattern, const std::string& name) {
    // The pattern is translated text known only at run time, so a broken placeholder shows up as
    // an exception; the reminder then carries the plain name.
    try {
        return fmt::format(fmt::runtime(pattern), name);
    } catch (const fmt::format_error& e) {
        Engine::Log::Error(fmt::format("Bad notification title \"{}\": {}", pattern, e.what()));
        return name;
    }
}
}  // namespace

void CNotifications::Init() {
    std::vector<std::string> texts;
    for (const char* sid : {"SID_NOTIF_DAY2_T", "SID_NOTIF_DAY2_D", "SID_NOTIF_DAY3_T", "SID_NOTIF_DAY3_D",
                            "SID_NOTIF_DAY7_T", "SID_NOTIF_DAY7_D", "SID_NOTIF_8HOURS_T", "SID_NOTIF_8HOURS_D"})
        texts.push_back(Plumora::Locale::GetText(sid));
    Initialize(ChannelId, texts);
}

std::vector<ChestNotification> CNotifications::GetChestsForNotifications(
    const std::vector<OpeningBoxReminder>& Boxes) const {
    std::vector<ChestNotification> out;
    if (!Initialized) return out;
    for (const auto& box : Boxes) {
        ChestNotification n;
        n.Title = FormatTitle(Plumora::Locale::GetText("SID_NOTIF_CHEST_T"),
                              UpperCase(Plumora::Locale::GetText("SID_LB_" + box.UID)));
        const auto pieces = SplitBars(Plumora::Locale::GetText("SID_NOTIF_CHEST_D"));
        n.Body = pieces[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(pieces.size())))];
        n.DT = box.ReadyUtc.ToLocalTime();
        out.push_back(std::move(n));
    }
    return out;
}

void CNotifications::OnBackgrounding() {
    if (!Initialized) return;
    GameNotificationsManager::OnBackgrounding();
    // An unset std::function throws when called.
    if (!OpeningBoxes) return;
    const auto chests = GetChestsForNotifications(OpeningBoxes());
    for (std::size_t k = 0; k < chests.size(); ++k)
        CreateAndSchedule(static_cast<int>(k) + FirstChestId, chests[k].Title, chests[k].Body, chests[k].DT);
}

void CNotifications::OnForegrounding() {
    if (!Initialized) return;
    // The number of scheduled boxes is not kept, so the whole id range is cancelled.
    for (int id = FirstChestId; id <= LastChestId; ++id) CancelNotification(id);
    GameNotificationsManager::OnForegrounding();
}

}  // namespace Kordan
