// Loot boxes: the save that follows every slot change (on the SQLite store), and gacha rolls
// from a table the size of a full catalogue.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Persistence.h"
#include "engine/Engine.h"
#include "lootbox/Gacha.h"
#include "lootbox/LootBoxController.h"

using namespace Kordan;

namespace {
// Construction clears any folder left by an earlier run before opening the database, so the store
// starts empty; destruction detaches the store before deleting the folder that holds its file.
struct SlotsInTemp {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kordan-bench-lootbox";
    SlotsInTemp() {
        std::filesystem::remove_all(dir);
        Engine::Prefs::Use(Engine::SqlitePrefsStore::Open((dir / "prefs.db").string()));
        Plumora::Persistence::SetKeySuffix("Kx7#mQ2!vR9");
        Engine::Log::SetConsoleEnabled(false);
    }
    ~SlotsInTemp() {
        Engine::Prefs::Use(nullptr);
        std::filesystem::remove_all(dir);
    }
};

// Slot 0 gets "SUPPLY" and slots 1 to 3 get "RARE"; each slot has its own box object, so none
// share state.
FLootBoxStore FullRow() {
    FLootBoxStore row;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<FLootBox>();
        b->UID = i == 0 ? "SUPPLY" : "RARE";
        b->OpenConditions = Item::Make("Time", "OpenSeconds", 120, 900);
        b->GACHAuid = b->UID;
        b->State = FLootBox::EState::OPENING;
        b->TimeLabel = Engine::WallClock::UtcNow();
        b->RewardAmount = 4;
        row.Slots.push_back(b);
    }
    row.SimultaneousOpeningBoxesCount = 1;
    return row;
}
}  // namespace

static void BM_SaveSlotRow(benchmark::State& state) {
    SlotsInTemp store;
    FLootBoxStore row = FullRow();
    // The row is built before the loop, so its cost stays out of the figure, and every pass saves
    // the same content.
    for (auto _ : state) Plumora::Persistence::SaveEncrypted("LootBoxesKey", row);
}
BENCHMARK(BM_SaveSlotRow)->Unit(benchmark::kMicrosecond);

static void BM_RollLegendaryBox(benchmark::State& state) {
    GachaConfigSO so;
    auto box = std::make_shared<BoxData>();
    box->BoxUID = "LEGENDARY";
    // The list must be emplaced before the loop pushes through it.
    box->RewardsList.emplace();
    // The second value cycles from 1 to 7: item 6 gets 7, item 7 gets 1 again.
    for (int i = 0; i < 60; ++i)
        box->RewardsList->push_back(GachaItem{Item::Make("WEAPON", "Part" + std::to_string(i), 1, 2), 1 + i % 7});
    so.Boxes = std::vector<BoxDataPtr>{box};
    Gacha g;
    // Init takes the config's address; so is declared before g and therefore outlives it.
    g.Init(&so);
    for (auto _ : state) benchmark::DoNotOptimize(g.OpenBox("LEGENDARY", 6));
}
BENCHMARK(BM_RollLegendaryBox)->Unit(benchmark::kMicrosecond);
