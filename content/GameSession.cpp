#include "content/GameSession.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>

#include "content/Content.h"
#include "core/CGame.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "core/Persistence.h"
#include "core/Stats.h"
#include "core/User.h"
#include "core/XOREncryption.h"
#include "engine/Engine.h"
#include "lootbox/FLootBox.h"
#include "services/AnalyticsManager.h"
#include "ui/UIPlayerNotices.h"
#include "ui/UITermsPanel.h"

namespace Kordan::Content {

ESessionStart StartSession(const SessionOptions& options) {
    if (options.seed) Engine::Random::Seed(*options.seed);
    bool bRecovered = false;
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        Engine::PrefsOpenReport report;
        auto store = Engine::SqlitePrefsStore::Open(options.dataDir + "/prefs.db", &report);
        if (report.Outcome == Engine::PrefsOpenReport::EOutcome::InUse) {
            Engine::Log::Error(fmt::format("Another Kordan is playing with the saves in {}; close it first", options.dataDir));
            return ESessionStart::StoreInUse;
        }
        if (!store) {
            Engine::Log::Error(fmt::format("Unable to open the save store in {}: {}", options.dataDir, report.Problem));
            return ESessionStart::NoStore;
        }
        bRecovered = report.Outcome == Engine::PrefsOpenReport::EOutcome::Recovered;
        Engine::Prefs::Use(std::move(store));
    }
    // Told in the lobby, once the store it concerns is the one in use.
    if (bRecovered) Plumora::Persistence::NotifyPlayer(Plumora::Persistence::NoticeStoreRecovered);
    AnalyticsManager::SetDataDirectory(options.dataDir);
    ApplySettings();
    RegisterAll();
    if (!options.lang.empty()) Plumora::Locale::SetLanguageOverride(options.lang);
    return ESessionStart::Started;
}

namespace {
// Decodes one scrambled record as T; the reason when it cannot.
template <class T>
std::string DecodeAs(const std::string& json) {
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
        if (key.size() < 4 || key.compare(key.size() - 3, 3, "_cr") != 0) continue;
        // Values kept aside because they could not be read are expected to stay unreadable.
        if (key.find("_unreadable_") != std::string::npos) continue;
        ++records;
        std::string base = key.substr(0, key.size() - 3);
        if (base.size() > 5 && base.compare(base.size() - 5, 5, "_copy") == 0) base.resize(base.size() - 5);
        std::string json, why;
        try {
            json = Plumora::XOREncryption::Decrypt(Engine::Prefs::GetString(key, ""), Persistence::CryptoKey());
            Engine::Json parsed = Engine::Json::parse(json);
            if (parsed.is_discarded()) why = "not JSON";
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (why.empty()) {
            if (base == Constants::SaveKeys::FUserDataKey) why = DecodeAs<FUserData>(json);
            else if (base == Constants::SaveKeys::StatsKey) why = DecodeAs<FStats>(json);
            else if (base == Constants::SaveKeys::LootBoxesKey) why = DecodeAs<FLootBoxStore>(json);
        }
        if (!why.empty()) {
            ++problems;
            std::fprintf(out, "record %s: %s\n", key.c_str(), why.c_str());
        }
    }
    auto stats = Persistence::GetEncrypted<std::shared_ptr<FStats>>(Constants::SaveKeys::StatsKey, nullptr);
    auto user = Persistence::GetEncrypted<std::shared_ptr<FUserData>>(Constants::SaveKeys::FUserDataKey, nullptr);
    int items = 0;
    if (user && user->Inv.Data)
        for (auto& [type, byUid] : *user->Inv.Data)
            for (auto& [uid, item] : byUid)
                if (item) items += item->Amount;
    const int combats = stats ? static_cast<int>(stats->GetFloat(Constants::UserStats::TotalCombats)) : 0;
    const int wins = stats ? static_cast<int>(stats->GetFloat(Constants::UserStats::TotalWins)) : 0;
    std::fprintf(out, "saves: %s, %d records, %d combats, %d wins, %d items\n", problems ? "damaged" : "ok", records,
                 combats, wins, items);
    Engine::Prefs::Use(nullptr);
    return problems ? 1 : 0;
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

std::string AnswerOpenNotice() {
    for (auto* notices : Engine::Runtime::Get().FindAll<Plumora::UIPlayerNotices>()) {
        std::string id = notices->ShownNotice();
        if (id.empty()) continue;
        notices->CloseShown();
        return Plumora::Locale::GetText(id);
    }
    return {};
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
