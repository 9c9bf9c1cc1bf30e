// Save and load of a full profile, and a headless start to the lobby.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <ctime>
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

// The anchors: one prepared SQLite write of the same bytes, alternating two texts as the
// save above does, into a store of its own.
struct SqliteWrite {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    std::string key;
    std::string texts[2];
    int n = 0;
    // pragmas: the store's settings; empty for SQLite's own defaults.
    SqliteWrite(const std::filesystem::path& file, const char* pragmas) {
        key = std::string(Constants::SaveKeys::FUserDataKey) + "_cr";
        texts[0] = texts[1] = Engine::Prefs::GetString(key);
        texts[1][0] = texts[1][0] == 'A' ? 'B' : 'A';
        sqlite3_open(file.string().c_str(), &db);
        sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 2, ?2)", -1, &put, nullptr);
    }
    ~SqliteWrite() {
        sqlite3_finalize(put);
        sqlite3_close(db);
    }
    void Write() {
        const std::string& v = texts[n++ & 1];
        sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(put, 2, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
};
// The game's store settings (engine/core/Prefs.cpp).
constexpr const char* GameStoreSettings =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=48; "
    "PRAGMA journal_size_limit=262144;";

void SqliteWriteBench(benchmark::State& state, const char* pragmas) {
    StoreInTemp store;
    Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, BigProfile());
    SqliteWrite anchor(store.dir / "anchor.db", pragmas);
    for (auto _ : state) anchor.Write();
    state.counters["bytes"] = static_cast<double>(anchor.texts[0].size());
}

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}
}  // namespace

// Into a store set up as the game's.
static void BM_SqliteWriteOfTheSameBytes(benchmark::State& state) { SqliteWriteBench(state, GameStoreSettings); }
BENCHMARK(BM_SqliteWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

// Into a store with SQLite's default settings (a rollback journal, synchronous FULL).
static void BM_SqliteWriteOfTheSameBytesDefaultSettings(benchmark::State& state) { SqliteWriteBench(state, ""); }
BENCHMARK(BM_SqliteWriteOfTheSameBytesDefaultSettings)->Unit(benchmark::kMicrosecond);

// A changed save and both anchors, taken in turn within each round so that their ratios come
// from the same moments of one run: the counters are the CPU microseconds of each and the
// save's ratio to each anchor.
static void BM_SaveProfileAgainstSqliteWrites(benchmark::State& state) {
    StoreInTemp store;
    FUserData d = BigProfile();
    Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, d);
    SqliteWrite game(store.dir / "game.db", GameStoreSettings);
    SqliteWrite plain(store.dir / "plain.db", "");
    auto counter = d.Inv.Get("ARMOR", "Part0");
    double save = 0, gameWrite = 0, plainWrite = 0;
    for (auto _ : state) {
        double t0 = ThreadCpuMicros();
        counter->Amount = counter->Amount == 3 ? 4 : 3;
        Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, d);
        double t1 = ThreadCpuMicros();
        game.Write();
        double t2 = ThreadCpuMicros();
        plain.Write();
        double t3 = ThreadCpuMicros();
        save += t1 - t0;
        gameWrite += t2 - t1;
        plainWrite += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_us"] = save / n;
    state.counters["game_settings_us"] = gameWrite / n;
    state.counters["default_settings_us"] = plainWrite / n;
    state.counters["x_game_settings"] = save / gameWrite;
    state.counters["x_default_settings"] = save / plainWrite;
}
BENCHMARK(BM_SaveProfileAgainstSqliteWrites)->Unit(benchmark::kMicrosecond);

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
