#include "content/data/ConfigsTemplate.h"

#include <fmt/format.h>

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/SparePartsConfig.h"
#include "content/data/ConfigAssets.h"
#include "content/data/LootBoxAssets.h"
#include "core/Configs.h"
#include "core/Item.h"

namespace Kordan::Content {
namespace {
using Engine::Json;

// A configuration asset field of the template: an address ("Config/AllSpares") or the value
// itself written inline. A missing field stays empty; a bad one logs why and stays empty.
template <class T>
std::shared_ptr<T> ReadAssetField(const Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return nullptr;
    if (it->is_string()) return LoadConfigAsset<T>(it->get<std::string>());
    try {
        auto value = std::make_shared<T>(it->get<T>());
        if constexpr (requires(T & t) { t.InitDataTables(); }) value->InitDataTables();
        if constexpr (requires(T & t) { t.BuildTable(); }) value->BuildTable();
        return value;
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Configuration template config/Configs.json has a bad {}: {}", name, e.what()));
        return nullptr;
    }
}

// Loot boxes and combat rewards: the gacha tables read before the catalogue was there are
// completed from it, then the assets the template names by address are read.
void LoadLootBoxAssets(const Json& j, Configs& c) {
    ResolveCatalogueParts(c.AllSpares.get());
    auto address = [&](const char* field) {
        auto it = j.find(field);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (auto a = address("CombatRewards"); !a.empty()) c.CombatRewards = LoadCombatRewardConfig(a);
    if (auto a = address("PartsForAdConfig"); !a.empty()) c.PartsForAdConfig = LoadGachaConfig(a);
}

// Builds the Configs object from the template file; nullptr when the file is unreadable.
Engine::GameObject* BuildConfigs(Engine::GameObject* parent) {
    auto text = Engine::Assets::ReadText("config/Configs.json");
    if (!text) {
        Engine::Log::Error("Configuration template config/Configs.json is missing");
        return nullptr;
    }
    Json j;
    try {
        j = Json::parse(*text);
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Configuration template config/Configs.json is broken: {}", e.what()));
        return nullptr;
    }
    auto* go = Engine::GameObject::Create("Configs", parent);
    auto* c = go->AddComponent<Configs>();
    try {
        Engine::JsonReadField(j, "CombatsForRateUsShow", c->CombatsForRateUsShow);
        Engine::JsonReadField(j, "RarityColors", c->RarityColors);
        Engine::JsonReadField(j, "PlayerColor", c->PlayerColor);
        Engine::JsonReadField(j, "EnemyColor", c->EnemyColor);
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Configuration template config/Configs.json has a bad value: {}", e.what()));
    }
    c->NewUserCar = ReadAssetField<FCarShort>(j, "NewUserCar");
    c->InitialInventory = ReadAssetField<ItemsSO>(j, "InitialInventory");
    c->AllSpares = ReadAssetField<SparePartsConfig>(j, "AllSpares");
    c->CarBPs = ReadAssetField<CarBlueprintsConfig>(j, "CarBPs");
    LoadLootBoxAssets(j, *c);
    return go;
}
}  // namespace

void RegisterConfigsTemplate() { Engine::Assets::RegisterTemplate(Configs::AssetAddressPath, BuildConfigs); }

}  // namespace Kordan::Content
