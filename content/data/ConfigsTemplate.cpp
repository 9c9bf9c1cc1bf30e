#include "content/data/ConfigsTemplate.h"

#include <fmt/format.h>

#include "core/Configs.h"

namespace Kordan::Content {
namespace {
using Engine::Json;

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
    return go;
}
}  // namespace

void RegisterConfigsTemplate() { Engine::Assets::RegisterTemplate(Configs::AssetAddressPath, BuildConfigs); }

}  // namespace Kordan::Content
