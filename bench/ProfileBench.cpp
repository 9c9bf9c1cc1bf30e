// Save and load of a full profile, and a headless start to the lobby.
#include <benchmark/benchmark.h>

#include <filesystem>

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

static void BM_SaveProfile(benchmark::State& state) {
    StoreInTemp store;
    FUserData d = BigProfile();
    for (auto _ : state) Plumora::Persistence::SaveEncrypted(Constants::SaveKeys::FUserDataKey, d);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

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
