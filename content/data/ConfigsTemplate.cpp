#include "content/data/ConfigsTemplate.h"

#include <fmt/format.h>

#include "content/data/LootBoxAssets.h"
#include "core/Configs.h"

namespace Kordan::Content {
namespace {
using Engine::Json;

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
    LoadLootBoxAssets(j, *c);
    return go;
}
}  // namespace

void RegisterConfigsTemplate() { Engine::Assets::RegisterTemplate(Configs::AssetAddressPath, BuildConfigs); }

}  // namespace Kordan::Content
