// Loot box assets: the loot box configuration the slot controller uses, the gacha tables and
// the combat reward rule, read by configuration address ("Config/<Name>" is
// assets/config/<Name>.json). An asset that references another one names it by its address.
//
// Gacha tables may pay catalogue parts by rarity instead of listing them: a box's
// "CatalogueParts" rules ({"Rarity", "Weight", "Amount", "MaxAmount"}) become one entry per
// catalogue part of that rarity, the rule's weight shared out among them, after the box's own
// "RewardsList" entries. The catalogue arrives with the configuration template, so tables read
// earlier are completed by ResolveCatalogueParts; any table read later is completed at once.
#pragma once
#include <string>

#include "combat/CombatRewardConfig.h"
#include "lootbox/GachaConfigSO.h"
#include "lootbox/LootBoxConfigSO.h"

namespace Kordan {
class SparePartsConfig;
}

namespace Kordan::Content {

// Address of the loot box configuration the slot controller of the loading scene uses.
inline constexpr const char* LootBoxConfigAddress = "Config/LootBoxes";

// Each answers nullptr, with the reason logged, when the file is missing or broken.
LootBoxConfigPtr LoadLootBoxConfig(const std::string& address);
GachaConfigPtr LoadGachaConfig(const std::string& address);
CombatRewardConfigPtr LoadCombatRewardConfig(const std::string& address);
RewardRouletteConfigPtr LoadRewardRouletteConfig(const std::string& address);

// Completes (again) every live gacha table's catalogue rules from this catalogue and
// rebuilds its index; without a catalogue the rules pay nothing. Later loads use it too.
void ResolveCatalogueParts(const SparePartsConfig* catalogue);

}  // namespace Kordan::Content
