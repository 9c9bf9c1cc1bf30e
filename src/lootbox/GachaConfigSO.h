// Gacha tables as the designers author them: weighted reward entries (GachaItem) grouped in
// boxes (BoxData), boxes that draw from several boxes (GachaMultiBox), and the asset holding
// both (GachaConfigSO), indexed by box UID once it is read.
//
// Rules:
// - An entry's item is a template: Amount is the smallest and MaxAmount the largest amount a
//   draw may give. Weight is a relative chance; weight 0 is never drawn.
// - A multi box entry names a box by its UID and gives the number of draws as the range
//   Amount .. MaxAmount (upper end excluded).
// - Box UIDs are compared exactly (case-sensitive); the first box of a UID wins.
// - Lists that may be absent (std::nullopt) are told apart from empty ones.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Item.h"
#include "engine/core/JsonFwd.h"

namespace Kordan {

struct GachaItem {
    ItemPtr Item;  // the reward template; may be absent in a broken table
    int Weight = 0;
};

struct BoxData {
    std::string BoxUID;
    std::optional<std::vector<GachaItem>> RewardsList;
};
using BoxDataPtr = std::shared_ptr<BoxData>;

struct GachaMultiBox {
    std::string UID;
    std::optional<ItemList> GachaBoxes;
};
using GachaMultiBoxPtr = std::shared_ptr<GachaMultiBox>;
using GachaMultiBoxList = std::optional<std::vector<GachaMultiBoxPtr>>;

// The first multi box of that UID in the list; nullptr for an empty UID or no list.
GachaMultiBoxPtr FindMultiBox(const GachaMultiBoxList& List, const std::string& UID);

class GachaConfigSO {
public:
    GachaMultiBoxList MultiBoxes;
    std::optional<std::vector<BoxDataPtr>> Boxes;

    // Builds the UID index; run once the asset is read. No boxes logs
    // "GACHA boxes config is empty!"; a repeated UID keeps the first box.
    void BuildTable();
    // The indexed box of that UID, or nullptr.
    BoxDataPtr Get(const std::string& BoxUID) const;
    // The first multi box of that UID, or nullptr (also for an empty UID or no list).
    GachaMultiBoxPtr GetMultiBox(const std::string& UID) const;

private:
    std::map<std::string, BoxDataPtr> Table;
};
using GachaConfigPtr = std::shared_ptr<GachaConfigSO>;

ENGINE_JSON_DECLARE(GachaItem)
ENGINE_JSON_DECLARE(BoxData)
ENGINE_JSON_DECLARE(GachaMultiBox)
ENGINE_JSON_DECLARE(GachaConfigSO)

}  // namespace Kordan
