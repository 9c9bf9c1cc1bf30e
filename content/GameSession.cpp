#include "content/GameSession.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>

#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UIBuild.h"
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
#include "ui/LocalisedWhenReady.h"
#include "ui/UILoaderBetween.h"
#include "ui/UITermsPanel.h"
#include "engine/ui/CanvasGroup.h"

namespace Kordan::Content {

namespace {

bool& ReadOnly() {
    static bool b = false;
    return b;
}

// Whether a file can be made in the folder (made first when missing): the one sure test,
// whoever the player is and however the folder is mounted.
bool Writable(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string probe = dir + "/.kordan-write-check";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fputc('k', f) != EOF;
    const bool ok = std::fclose(f) == 0 && wrote;
    std::filesystem::remove(probe, ec);
    return ok;
}

// A line across the top of every screen while nothing is being saved.
void BuildNotSavingBanner() {
    using namespace UIBuild;
    Engine::GameObject* canvas = ScreenCanvas("NotSavingCanvas", 900);
    Engine::GameObject* bar = Placed("NotSavingBanner", canvas, {0.5f, 1}, {0, -32}, {1240, 56});
    Fill(bar, {0.55f, 0.12f, 0.1f, 0.9f}, false);
    auto* text = Label(bar, "Text", "SID_NOT_SAVING", 30, Engine::Color::White(), {0, 0}, {1200, 50});
    text->alignment = Engine::TextAnchor::MiddleCenter;
    auto* later = bar->AddComponent<LocalisedWhenReady>();
    later->Sid = "SID_NOT_SAVING";
    later->Label = text;
    text->text = "";
}

}  // namespace

bool SessionReadOnly() { return ReadOnly(); }

bool StartSession(const SessionOptions& options) {
    if (options.seed) Engine::Random::Seed(*options.seed);
    ReadOnly() = false;
    if (!options.dataDir.empty()) {
        const std::string path = options.dataDir + "/prefs.db";
        if (!Writable(options.dataDir)) {
            // Nothing can be saved there; what is saved can still be played with.
            auto copy = Engine::SqlitePrefsStore::ReadCopy(path);
            if (!copy) {
                Engine::Log::Error(fmt::format("The data directory {} cannot be written and holds no readable save", options.dataDir));
                return false;
            }
            Engine::Log::Warning(fmt::format("The data directory {} cannot be written: playing from its save, progress will not be saved",
                                             options.dataDir));
            Engine::Prefs::Use(std::move(copy));
            ReadOnly() = true;
        } else {
            auto store = Engine::SqlitePrefsStore::Open(path);
            if (!store) {
                Engine::Log::Error(fmt::format("Unable to open the save store in {}", options.dataDir));
                return false;
            }
            Engine::Prefs::Use(std::move(store));
        }
    }
    AnalyticsManager::SetDataDirectory(ReadOnly() ? std::string() : options.dataDir);
    static bool bannerHooked = false;
    if (ReadOnly() && !bannerHooked) {
        bannerHooked = true;
        Engine::SceneManager::SceneLoaded().Add([](Engine::Scene) {
            if (ReadOnly()) BuildNotSavingBanner();
        });
    }
    ApplySettings();
    RegisterAll();
    Plumora::Locale::SetRunLanguage(options.lang);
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

bool TransitionCoverShown() { return !Engine::Runtime::Get().FindAll<Plumora::UILoaderBetween>().empty(); }

bool AcceptOpenTermsPanel() {
    UITermsPanel* panel = LoadingTermsPanel();
    if (!panel || !panel->gameObject()->ActiveInHierarchy() || panel->gameObject()->IsDestroyed()) return false;
    // Tapped once it has faded in, as a player would.
    if (!panel->IsShown() || (panel->CGroup && panel->CGroup->alpha < 1.f)) return false;
    panel->OnAcceptClick();
    return true;
}

}  // namespace Kordan::Content
