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

std::string ProfileSummary() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "no profile";
    User& u = *CGame::I()->MyUser;
    int items = 0;
    if (u.Data.Inv.Data)
        for (auto& [type, byUid] : *u.Data.Inv.Data)
            for (auto& [uid, item] : byUid)
                if (item) items += item->Amount;
    return fmt::format("{} profile, car {} parts, {} items, {} combats, {} wins", u.WasNewUser() ? "new" : "saved",
                       u.Data.UserCar.Parts ? u.Data.UserCar.Parts->size() : 0, items, u.UserStats ? u.UserStats->Get_INT(Constants::UserStats::TotalCombats) : 0,
                       u.UserStats ? u.UserStats->Get_INT(Constants::UserStats::TotalWins) : 0);
}

bool AcceptOpenTermsPanel() {
    for (auto* panel : Engine::Runtime::Get().FindAll<UITermsPanel>())
        // Tapped once it has faded in, as a player would.
        if (panel->IsShown() && (!panel->CGroup || panel->CGroup->alpha >= 1.f)) {
            panel->OnAcceptClick();
            return true;
        }
    return false;
}

}  // namespace Kordan::Content
