/*
 * Builds two one-line texts from a profile, one with fixed wording and one from a localized
 * template. Both use the same helpers, which count a missing inventory or stats component as 0, so
 * a bare profile still gives a line.
 */
#include "profile/ProfileLines.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/Locale.h"
#include "profile/User.h"

namespace Kordan {

namespace {
// Sums Amount over the held items rather than counting entries: two entries of 3 and 2 give 5.
int InventoryAmount(const User& u) {
    int items = 0;
    if (u.Data.Inv.Data)
        for (auto& [type, byUid] : *u.Data.Inv.Data)
            for (auto& [uid, item] : byUid)
                if (item) items += item->Amount;
    return items;
}
int Stat(const User& u, const char* name) { return u.UserStats ? u.UserStats->Get_INT(name) : 0; }
}  // namespace

std::string ProfileSummary(const User& u) {
    return fmt::format("{} profile, car {} parts, {} items, {} combats, {} wins", u.WasNewUser() ? "new" : "saved",
                       u.Data.UserCar.Parts ? u.Data.UserCar.Parts->size() : 0, InventoryAmount(u),
                       Stat(u, Constants::UserStats::TotalCombats), Stat(u, Constants::UserStats::TotalWins));
}

std::string ProfileLine(const User& u) {
    // Placeholders are replaced as plain text: a translation can never break the line.
    std::string line = Plumora::Locale::GetText("SID_LOBBY_STATS");
    const int values[] = {Stat(u, Constants::UserStats::TotalCombats), Stat(u, Constants::UserStats::TotalWins),
                          InventoryAmount(u)};
    // Puts values[i] in place of the first {i}, so the array order is fixed by the translations:
    // {0} fights, {1} wins, {2} items. A mark the text lacks is skipped.
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        if (auto at = line.find(mark); at != std::string::npos)
            line.replace(at, mark.size(), std::to_string(values[i]));
    }
    return line;
}

}  // namespace Kordan
