// Configs: the designers' configuration, one component on the configuration template that is
// loaded by address at start-up and kept for the whole run. Every other module reads it,
// nobody changes it.
#pragma once
#include <memory>
#include <vector>

#include "core/AManager.h"

namespace Kordan {

class ItemsSO;
class SparePartsConfig;
class CarBlueprintsConfig;
class CombatRewardConfig;
class GachaConfigSO;
struct FCarShort;

class Configs : public Plumora::AManager<Configs> {
public:
    // Address of the configuration template.
    static constexpr const char* AssetAddressPath = "Assets/_Kordan/Configs/Configs.prefab";

    std::shared_ptr<FCarShort> NewUserCar;
    std::shared_ptr<ItemsSO> InitialInventory;
    std::shared_ptr<SparePartsConfig> AllSpares;
    std::shared_ptr<CarBlueprintsConfig> CarBPs;
    std::shared_ptr<CombatRewardConfig> CombatRewards;
    int CombatsForRateUsShow = 0;
    std::vector<Engine::Color> RarityColors;
    Engine::Color PlayerColor = Engine::Color::White();
    Engine::Color EnemyColor = Engine::Color::White();
    std::shared_ptr<GachaConfigSO> PartsForAdConfig;

    bool DontDOnLoad() const override { return true; }

    // Loads and instantiates the template unless a Configs exists; await it in a routine.
    static Engine::Routine Load();
    // The player's or the enemy's car tint; yellow when no configuration is loaded.
    static Engine::Color GetColor(bool bPlayer);
};

}  // namespace Kordan
