#include "content/GameSession.h"

#include <filesystem>
#include <fmt/format.h>

#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "content/scenes/Scenes.h"
#include "game/CGame.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "profile/ProfileLines.h"
#include "profile/User.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "services/AnalyticsManager.h"
#include "ui/UITermsPanel.h"
#include "engine/ui/CanvasGroup.h"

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
    return Kordan::ProfileSummary(*CGame::I()->MyUser);
}

std::string ProfileLine() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "";
    return Kordan::ProfileLine(*CGame::I()->MyUser);
}

bool AcceptOpenTermsPanel() {
    UITermsPanel* panel = LoadingTermsPanel();
    if (!panel || !panel->gameObject()->ActiveInHierarchy() || panel->gameObject()->IsDestroyed()) return false;
    // Tapped once it has faded in, as a player would.
    if (!panel->IsShown() || (panel->CGroup && panel->CGroup->alpha < 1.f)) return false;
    panel->OnAcceptClick();
    return true;
}

}  // namespace Kordan::Content
