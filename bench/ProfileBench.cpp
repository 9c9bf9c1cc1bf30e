// Save and load of a full profile, and a headless start to the lobby.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "core/Persistence.h"
#include "engine/Engine.h"
#include "game/CGame.h"
#include "game/LoadingGameMode.h"
#include "profile/User.h"

using namespace Kordan;

namespace {
FUserData BigProfile() {
    FUserData d;
    d.UserCar.UID = "Bench";
    for (int y = 0; y < FCar::GridHeight; ++y)
        for (int x = 0; x < FCar::GridWidth; ++x) {
            auto p = std::make_shared<FSparePart>();
            p->UID = "ARMOR_" + std::to_string(x);
            p->MyType = x == 0 && y == 0 ? FSparePart::EType::PILOT : FSparePart::EType::ARMOR;
            p->Rarity = FSparePart::ERarity::RARE;
            p->Slot = {x, y};
            p->Connectors = std::vector<FSparePart::ESide>{FSparePart::ESide::ALL};
            p->Stats = Plumora::ItemList{Plumora::Item::Make("Stat", "Health", 120, 0)};
            d.UserCar.AddPart(p);
        }
    for (int i = 0; i < 100; ++i)
        d.Inv.Add(Plumora::Item::Make(i % 2 ? "WEAPON" : "ARMOR", "Part" + std::to_string(i), 3, 0), true);
    return d;
}

struct StoreInTemp {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kordan-bench";
    StoreInTemp() {
        std::filesystem::remove_all(dir);
        Engine::Prefs::Use(Engine::SqlitePrefsStore::Open((dir / "prefs.db").string()));
        Plumora::Persistence::SetKeySuffix("Kx7#mQ2!vR9");
        Engine::Log::SetConsoleEnabled(false);
    }
    ~StoreInTemp() {
        Engine::Prefs::Use(nullptr);
        std::filesystem::remove_all(dir);
    }
};
}  // namespace

// A profile that changed since its last save: encoded, scrambled and written every time.
static void BM_SaveProfile(benchmark::State& state) {
    StoreInTemp store;
    FUserData d = BigProfile();
    auto counter = d.Inv.Get("ARMOR", "Part0");
    std::size_t bytes = 0;
    for (auto _ : state) {
        counter->Amount = counter->Amount == 3 ? 4 : 3;
        Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, d);
    }
    bytes = Engine::Prefs::GetString(std::string(Constants::SaveKeys::FUserDataKey) + "_cr").size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

// The same profile saved again: its stored bytes would not change, so nothing is written.
static void BM_SaveProfileUnchanged(benchmark::State& state) {
    StoreInTemp store;
    FUserData d = BigProfile();
    Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, d);
    for (auto _ : state) Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, d);
}
BENCHMARK(BM_SaveProfileUnchanged)->Unit(benchmark::kMicrosecond);

// The anchor: one prepared SQLite write of the same bytes into a store set up as the game's
// (WAL, synchronous NORMAL, the log folded back every 16 pages), alternating two texts as the
// save above does.
static void BM_SqliteWriteOfTheSameBytes(benchmark::State& state) {
    StoreInTemp store;
    FUserData d = BigProfile();
    Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, d);
    const std::string key = std::string(Constants::SaveKeys::FUserDataKey) + "_cr";
    std::string texts[2] = {Engine::Prefs::GetString(key), Engine::Prefs::GetString(key)};
    texts[1][0] = texts[1][0] == 'A' ? 'B' : 'A';
    sqlite3* db = nullptr;
    sqlite3_open((store.dir / "anchor.db").string().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=16; "
                 "PRAGMA journal_size_limit=65536;",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 2, ?2)", -1, &put, nullptr);
    int i = 0;
    for (auto _ : state) {
        const std::string& v = texts[i++ & 1];
        sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 2, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    state.counters["bytes"] = static_cast<double>(texts[0].size());
}
BENCHMARK(BM_SqliteWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

static void BM_LoadProfile(benchmark::State& state) {
    StoreInTemp store;
    Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, BigProfile());
    for (auto _ : state) {
        FUserData d = User::LoadData();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

// From loading "Loading" to the lobby, with the loading screen's minimum time set to zero.
static void BM_HeadlessStartToLobby(benchmark::State& state) {
    StoreInTemp store;
    Kordan::Content::RegisterAll();
    Engine::Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
    int frames = 0;
    for (auto _ : state) {
        Engine::Runtime::Get().Reset();
        Engine::SceneManager::LoadScene(Constants::Scenes::Loading);
        Engine::Runtime::Get().Frame(1.0 / 60);
        if (LoadingGameMode::Exist()) LoadingGameMode::I()->LoadingTime = 0;
        frames = 1;
        while (Engine::SceneManager::GetActiveScene().name != Constants::Scenes::Lobby && frames < 600) {
            Engine::Runtime::Get().Frame(1.0 / 60);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    Engine::Runtime::Get().Reset();
}
BENCHMARK(BM_HeadlessStartToLobby)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
