#include "content/GameSession.h"

#include <filesystem>
#include <fmt/format.h>

#include "content/Content.h"
#include "core/CGame.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "core/User.h"
#include "engine/Engine.h"
#include "services/AnalyticsManager.h"
#include "ui/UITermsPanel.h"

namespace Kordan::Content {

bool StartSession(const SessionOptions& options) {
    if (options.seed) Engine::Random::Seed(*options.seed);
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        auto store = Engine::SqlitePrefsStore::Open(options.dataDir + "/prefs.db");
        if (!store) {
            Engine::Log::Error(fmt::format("Unable to open the save store in {}", options.dataDir));
            return false;
        }
        Engine::Prefs::Use(std::move(store));
    }
    AnalyticsManager::SetDataDirectory(options.dataDir);
    ApplySettings();
    RegisterAll();
    if (!options.lang.empty()) Plumora::Locale::SetLanguageOverride(options.lang);
    return true;
}

namespace {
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

std::string ProfileSummary() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "no profile";
    User& u = *CGame::I()->MyUser;
    return fmt::format("{} profile, car {} parts, {} items, {} combats, {} wins", u.WasNewUser() ? "new" : "saved",
                       u.Data.UserCar.Parts ? u.Data.UserCar.Parts->size() : 0, InventoryAmount(u),
                       Stat(u, Constants::UserStats::TotalCombats), Stat(u, Constants::UserStats::TotalWins));
}

std::string ProfileLine() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "";
    User& u = *CGame::I()->MyUser;
    // Placeholders are replaced as plain text: a translation can never break the line.
    std::string line = Plumora::Locale::GetText("SID_LOBBY_STATS");
    const int values[] = {Stat(u, Constants::UserStats::TotalCombats), Stat(u, Constants::UserStats::TotalWins),
                          InventoryAmount(u)};
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        if (auto at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), std::to_string(values[i]));
    }
    return line;
}

namespace {
Engine::Ref<UITermsPanel>& TermsPanel() {
    static Engine::Ref<UITermsPanel> panel;
    return panel;
}
}  // namespace

void RememberTermsPanel(UITermsPanel* panel) { TermsPanel() = panel; }

bool AcceptOpenTermsPanel() {
    UITermsPanel* panel = TermsPanel().Get();
    if (!panel || !panel->gameObject()->ActiveInHierarchy() || panel->gameObject()->IsDestroyed()) return false;
    // Tapped once it has faded in, as a player would.
    if (!panel->IsShown() || (panel->CGroup && panel->CGroup->alpha < 1.f)) return false;
    panel->OnAcceptClick();
    return true;
}

}  // namespace Kordan::Content
