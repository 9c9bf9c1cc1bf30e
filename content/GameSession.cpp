/*
 * Brings up a game session on a save store and lets headless runs inspect or answer what the
 * session shows. StartSession settles the store first and returns early on failure, so the hooks,
 * settings, content and language are touched only after a store was accepted or none was asked
 * for. One read-only flag links the start, the query for it and the banner built on scene loads.
 * CheckSaves puts its own store in use and ends with none, so it must not run in the middle of a
 * session.
 */
#include "content/GameSession.h"

#include <fmt/format.h>
#include <cstdio>
#include <filesystem>

#include "content/Content.h"
#include "content/data/GameSettings.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UIBuild.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "core/Stats.h"
#include "core/XOREncryption.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/CGame.h"
#include "lootbox/FLootBox.h"
#include "profile/ProfileLines.h"
#include "profile/User.h"
#include "progression/FTask.h"
#include "services/AnalyticsManager.h"
#include "ui/LocalisedWhenReady.h"
#include "ui/UILoaderBetween.h"
#include "ui/UIPlayerNotices.h"
#include "ui/UITermsPanel.h"

namespace Kordan::Content {

namespace {

// A function-local static, shared by everything here that asks whether progress is being saved.
bool& ReadOnly() {
    static bool b = false;
    return b;
}

// Whether a file can be made in the folder (made first when missing): the one sure test,
// whoever the player is and however the folder is mounted.
bool Writable(const std::string& dir) {
    std::error_code ec;
    // The result is ignored on purpose: whether the folder existed, was made or could not be made,
    // opening the probe file below decides.
    std::filesystem::create_directories(dir, ec);
    const std::string probe = dir + "/.kordan-write-check";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fputc('k', f) != EOF;
    // The byte may leave the buffer only at fclose, so a full disk can show up here. fclose stands
    // first in the condition so that the file is closed even when fputc failed.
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
    // The component gets the text id and the label; the label's own text is cleared afterwards, so
    // what Label put there is not left on screen.
    auto* later = bar->AddComponent<LocalisedWhenReady>();
    later->Sid = "SID_NOT_SAVING";
    later->Label = text;
    text->text = "";
}

}  // namespace

bool SessionReadOnly() { return ReadOnly(); }

ESessionStart StartSession(const SessionOptions& options) {
    // Seeded before the steps below, so random draws they make already follow the given seed.
    // Without a seed the generator is left alone.
    if (options.seed) Engine::Random::Seed(*options.seed);
    // The flag outlives a session, so a writable start after a read-only one must clear it or the
    // banner would come back.
    ReadOnly() = false;
    bool bRecovered = false;
    if (!options.dataDir.empty()) {
        const std::string path = options.dataDir + "/prefs.db";
        // The check also creates a missing folder, so a first start in a new place goes on to open
        // a store there.
        if (!Writable(options.dataDir)) {
            // Nothing can be saved there; what is saved can still be played with. The banner
            // tells the player, so no save is queued as failing: the writes go to the copy.
            auto copy = Engine::SqlitePrefsStore::ReadCopy(path);
            if (!copy) {
                Engine::Log::Error(
                    fmt::format("The data directory {} cannot be written and holds no readable save", options.dataDir));
                return ESessionStart::NoStore;
            }
            Engine::Log::Warning(fmt::format(
                "The data directory {} cannot be written: playing from its save, progress will not be saved",
                options.dataDir));
            Engine::Prefs::Use(std::move(copy));
            // Set only once the copy is in use: a start that fails above leaves the flag false.
            ReadOnly() = true;
        } else {
            Engine::PrefsOpenReport report;
            auto store = Engine::SqlitePrefsStore::Open(path, &report);
            // Tested before the null check so that a busy store gets its own message and result.
            // Both failures return before Prefs::Use, leaving the store in use as it was.
            if (report.Outcome == Engine::PrefsOpenReport::EOutcome::InUse) {
                Engine::Log::Error(
                    fmt::format("Another Kordan is playing with the saves in {}; close it first", options.dataDir));
                return ESessionStart::StoreInUse;
            }
            if (!store) {
                Engine::Log::Error(
                    fmt::format("Unable to open the save store in {}: {}", options.dataDir, report.Problem));
                return ESessionStart::NoStore;
            }
            bRecovered = report.Outcome == Engine::PrefsOpenReport::EOutcome::Recovered;
            Engine::Prefs::Use(std::move(store));
        }
    }
    // Told in the lobby, once the store it concerns is the one in use.
    if (bRecovered) Plumora::Persistence::NotifyPlayer(Plumora::Persistence::NoticeStoreRecovered);
    // A read-only session passes an empty directory, the same value as a session started without
    // one.
    AnalyticsManager::SetDataDirectory(ReadOnly() ? std::string() : options.dataDir);
    // Scene changes and going to the background are the store's quiet moments: its log is
    // folded back then, not inside a save.
    static bool quietHooked = false;
    // Handlers stay subscribed between sessions; without this flag a second start would run the
    // quiet-moment work twice per scene load.
    if (!quietHooked) {
        quietHooked = true;
        Engine::SceneManager::SceneLoaded().Add([](Engine::Scene) { Engine::Prefs::AtQuietMoment(); });
        Engine::Platform::EventOnBackground().Add([] { Engine::Prefs::AtQuietMoment(); });
    }
    static bool bannerHooked = false;
    // Hooked at the first read-only start only. The handler asks the flag again on each load, so a
    // later writable session shows no banner.
    if (ReadOnly() && !bannerHooked) {
        bannerHooked = true;
        Engine::SceneManager::SceneLoaded().Add([](Engine::Scene) {
            if (ReadOnly()) BuildNotSavingBanner();
        });
    }
    ApplySettings();
    RegisterAll();
    Plumora::Locale::SetRunLanguage(options.lang);
    return ESessionStart::Started;
}

namespace {
// Decodes one scrambled record as T; the reason when it cannot.
template <class T>
std::string DecodeAs(const std::string& json) {
    // The decoded value is dropped; only whether parsing or conversion throws matters. An empty
    // result means the record decodes.
    try {
        T value = Engine::Json::parse(json).get<T>();
        (void)value;
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}
}  // namespace

int CheckSaves(const std::string& dataDir, std::FILE* out) {
    using Plumora::Persistence;
    Engine::PrefsOpenReport report;
    auto store = Engine::SqlitePrefsStore::Open(dataDir + "/prefs.db", &report, false);
    if (!store) {
        std::fprintf(out, "store: %s\n", report.Problem.c_str());
        return 1;
    }
    Engine::Prefs::Use(std::move(store));
    ApplySettings();
    int problems = 0, records = 0;
    auto keys = Engine::Prefs::Store().Keys();
    for (const auto& key : keys) {
        // At least one character must precede "_cr", which also keeps the subtraction from
        // wrapping on short keys.
        if (key.size() < 4 || key.compare(key.size() - 3, 3, "_cr") != 0) continue;
        // Values kept aside because they could not be read are expected to stay unreadable.
        if (key.find("_unreadable_") != std::string::npos) continue;
        ++records;
        std::string base = key.substr(0, key.size() - 3);
        // A copy is checked as the type it copies: "Stats_copy_cr" becomes "Stats_copy", then
        // "Stats".
        if (base.size() > 5 && base.compare(base.size() - 5, 5, "_copy") == 0) base.resize(base.size() - 5);
        std::string json, why;
        // A failure to decrypt or parse is kept as this record's reason, and the loop goes on, so
        // one bad record does not hide the next.
        try {
            json = Plumora::XOREncryption::Decrypt(Engine::Prefs::GetString(key, ""), Persistence::CryptoKey());
            Engine::Json parsed = Engine::Json::parse(json);
            if (parsed.is_discarded()) why = "not JSON";
        } catch (const std::exception& e) {
            why = e.what();
        }
        // Decoding as a type needs JSON that parsed. Records under other names only have to be
        // valid JSON.
        if (why.empty()) {
            if (base == Constants::SaveKeys::FUserDataKey)
                why = DecodeAs<FUserData>(json);
            else if (base == Constants::SaveKeys::StatsKey)
                why = DecodeAs<FStats>(json);
            else if (base == Constants::SaveKeys::LootBoxesKey)
                why = DecodeAs<FLootBoxStore>(json);
            else if (base == Constants::SaveKeys::TaskMasterKey)
                why = DecodeAs<Plumora::FUserTasks>(json);
        }
        if (!why.empty()) {
            ++problems;
            std::fprintf(out, "record %s: %s\n", key.c_str(), why.c_str());
        }
    }
    // Null is the default for both, and the counts below then print as 0.
    auto stats = Persistence::GetEncrypted<std::shared_ptr<FStats>>(Constants::SaveKeys::StatsKey, nullptr);
    auto user = Persistence::GetEncrypted<std::shared_ptr<FUserData>>(Constants::SaveKeys::FUserDataKey, nullptr);
    int items = 0;
    // Adds up amounts, not entries: stacks of 3 and 1 count as 4 items. Null entries are skipped.
    if (user && user->Inv.Data)
        for (auto& [type, byUid] : *user->Inv.Data)
            for (auto& [uid, item] : byUid)
                if (item) items += item->Amount;
    const int combats = stats ? static_cast<int>(stats->GetFloat(Constants::UserStats::TotalCombats)) : 0;
    const int wins = stats ? static_cast<int>(stats->GetFloat(Constants::UserStats::TotalWins)) : 0;
    std::fprintf(out, "saves: %s, %d records, %d combats, %d wins, %d items\n", problems ? "damaged" : "ok", records,
                 combats, wins, items);
    // Takes the checked store out of use again; a store used before the call is not put back.
    Engine::Prefs::Use(nullptr);
    return problems ? 1 : 0;
}

std::string ProfileSummary() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "no profile";
    // The Kordan:: qualifier names the function that takes a user, apart from the one of the same
    // name defined here.
    return Kordan::ProfileSummary(*CGame::I()->MyUser);
}

std::string ProfileLine() {
    if (!CGame::Exist() || !CGame::I()->MyUser) return "";
    return Kordan::ProfileLine(*CGame::I()->MyUser);
}

std::string AnswerOpenNotice() {
    auto* notices = LobbyPlayerNotices();
    if (!notices || notices->gameObject()->IsDestroyed() || !notices->gameObject()->ActiveInHierarchy()) return {};
    // The id is taken before CloseShown, since it is needed afterwards to look up the text.
    std::string id = notices->ShownNotice();
    if (id.empty()) return {};
    notices->CloseShown();
    return Plumora::Locale::GetText(id);
}

// Any existing UILoaderBetween counts, whatever its fade state.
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
