// Every configuration loader: the input replaces one shipped configuration file (the first
// byte picks which) and is read by the loader the game uses for it, then put to its first use.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/SparePartsConfig.h"
#include "combat/CombatRewardConfig.h"
#include "content/Content.h"
#include "content/data/ConfigAssets.h"
#include "content/data/GameSettings.h"
#include "content/data/LootBoxAssets.h"
#include "content/scenes/CombatArena.h"
#include "core/Item.h"
#include "lootbox/Gacha.h"
#include "lootbox/LootBoxController.h"

namespace {
using namespace Kordan;
using namespace Kordan::Content;

struct Target {
    const char* file;
    // Null for a target whose reader takes the text directly instead of loading a file from the
    // asset root.
    void (*use)();
};

template <class T>
void Read(const char* address) {
    auto v = LoadConfigAsset<T>(address);
    // A car record is also expanded into a full car, so odd part lists reach that code too; if
    // constexpr keeps the AsFCar call from being compiled for the other types.
    if constexpr (std::is_same_v<T, FCarShort>) {
        if (v) (void)v->AsFCar();
    }
}

void Boxes() {
    auto config = LoadLootBoxConfig(LootBoxConfigAddress);
    auto* c = Engine::GameObject::Create("LootBoxController")->AddComponent<LootBoxController>();
    c->Data = config;
    c->BeginPlay();
    // The slot count is read again on each pass, so the index stays in range even if an action
    // changes the number of slots.
    for (int i = 0; i < static_cast<int>(c->PlayerBoxes.Slots.size()); ++i) c->BoxAction(i, 1 << 30);
    if (config && config->LootBoxes)
        for (auto& b : *config->LootBoxes) c->OpenBox(b, 1);
}

void GachaTables(const char* address) {
    auto g = LoadGachaConfig(address);
    if (!g) return;
    Gacha gacha;
    // gacha is given a raw pointer; g is declared before it and so outlives it.
    gacha.Init(g.get());
    if (g->Boxes)
        for (auto& b : *g->Boxes)
            if (b) (void)gacha.OpenBox(b->BoxUID, 3);
    if (g->MultiBoxes)
        for (auto& m : *g->MultiBoxes)
            if (m) (void)gacha.OpenMultiBox(m->UID);
}

// The index is the first input byte modulo the 12 entries: byte 14 gives 14 % 12 = 2,
// EasyCars.json. Adding, removing or reordering entries changes which loader a stored input
// reaches.
const Target targets[] = {
    {"config/AllSpares.json", [] { Read<SparePartsConfig>(ConfigAddress::AllSpares); }},
    {"config/CarBPs.json", [] { Read<CarBlueprintsConfig>(ConfigAddress::CarBPs); }},
    {"config/EasyCars.json", [] { Read<CarBlueprintsConfig>(ConfigAddress::EasyCars); }},
    {"config/NewUserCar.json", [] { Read<FCarShort>(ConfigAddress::NewUserCar); }},
    {"config/InitialInventory.json", [] { Read<ItemsSO>(ConfigAddress::InitialInventory); }},
    {"config/LootBoxes.json", Boxes},
    {"config/Gacha_LootBoxes.json", [] { Boxes(); }},
    {"config/Gacha_PartsForAd.json", [] { GachaTables("Config/Gacha_PartsForAd"); }},
    {"config/CombatRewards.json", [] { (void)LoadCombatRewardConfig("Config/CombatRewards"); }},
    {"config/RewardRoulette.json", [] { (void)LoadRewardRouletteConfig("Config/RewardRoulette"); }},
    {"config/Settings.json", [] { (void)ApplySettings(); }},
    {"config/CombatArena.json", nullptr},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no selector byte; past this line data[0] exists and size - 1 cannot wrap
    // around.
    if (size < 1) return 0;
    KordanFuzz::Init();
    KordanFuzz::Fresh();
    const Target& t = targets[data[0] % (sizeof(targets) / sizeof(targets[0]))];
    if (!t.use) {
        ArenaLayout layout;
        std::string why;
        (void)ReadArena(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), layout, why);
        return 0;
    }
    // A one-byte input is valid here: it replaces the chosen file with an empty one.
    KordanFuzz::PutInScratch(t.file, data + 1, size - 1);
    t.use();
    // The scratch copy is put back for the next input.
    return 0;
}
