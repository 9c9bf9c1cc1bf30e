// LootBoxConfigSO: the designers' loot box configuration: the slot row (each slot empty or
// naming a supply box by UID) with the limit of boxes opening at once, one record per box kind
// (opening time, gacha box, rolls per box), and the gacha tables the boxes roll.
//
// Rules:
// - A box whose UID begins with "SUPPLY" is a supply box: it never leaves its slot, starts
//   over when opened and does not count towards the opening limit.
// - Box kinds are looked up ignoring letter case; the first match wins.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "lootbox/FLootBox.h"
#include "lootbox/GachaConfigSO.h"

namespace Kordan {

class LootBoxConfigSO {
public:
    static constexpr const char* SupplyBoxPrefix = "SUPPLY";

    FLootBoxStore StoreSettings;
    std::optional<std::vector<FLootBoxPtr>> LootBoxes;
    GachaConfigPtr GACHAData;

    // The first configured box whose UID equals UID ignoring case (ASCII); nullptr for an
    // empty UID or no match. The configured record itself: copy it before changing it.
    FLootBoxPtr GetBox(const std::string& UID) const;
    // A present box whose UID begins with the supply prefix.
    static bool IsSupplyBox(const FLootBox* Box);
    static bool IsSupplyBox(const FLootBoxPtr& Box) { return IsSupplyBox(Box.get()); }
};
using LootBoxConfigPtr = std::shared_ptr<LootBoxConfigSO>;

}  // namespace Kordan
