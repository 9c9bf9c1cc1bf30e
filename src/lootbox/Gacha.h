// Gacha: turns a box UID into reward items by independent weighted draws. One GachaBox per
// authored BoxData holds the entries with running weight totals; a draw picks an entry with
// probability weight / total and gives a fresh item with an amount drawn uniformly from the
// entry's range (both ends included). Every draw goes through Engine::Random, so a seed
// repeats the rolls.
//
// Rules:
// - Results are never merged: the same item may come several times (the inventory adds up).
// - Nothing throws: an unknown box gives nullopt, an empty table logs "Rewards are null!" per
//   draw, bad weights log "Couldn't generate reward by weight!" and fall back to a uniformly
//   chosen entry as authored.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Item.h"
#include "lootbox/GachaConfigSO.h"

namespace Kordan {

class GachaBox {
public:
    std::string UID;
    int TotalWeight = 0;
    // The authored entries in order, each carrying the running total of the weights up to and
    // including it instead of its own weight. Absent until built.
    std::optional<std::vector<GachaItem>> InnerRewardList;

    // Rebuilds the box from authored data (an absent list gives an empty table).
    void InitBoxWithData(const BoxData& Data);
    // Amount draws (none when Amount < 1), every result a new item.
    ItemList OpenBox(int Amount) const;
    // One draw; nullptr when the table is empty or the drawn entry has no item.
    ItemPtr GenerateReward() const;
    // Every possible reward in table order, one per (Type, UID) with the widest amount range
    // of its entries (weights ignored); nullopt for an empty table.
    std::optional<ItemList> GetPossibleRewards() const;
};

class Gacha {
public:
    GachaMultiBoxList MultiBoxes;
    std::vector<GachaBox> GachaBoxes;

    // Replaces everything built before with the config's boxes and multi boxes; no config
    // leaves the gacha empty.
    void Init(const GachaConfigSO* GConfig);
    void Init(const GachaConfigPtr& GConfig) { Init(GConfig.get()); }
    // Amount draws from the box of that UID (exact match, first wins); nullopt when none has it.
    std::optional<ItemList> OpenBox(const std::string& BoxUID, int Amount) const;
    // For each box the multi box names, a number of draws in [Amount, MaxAmount); all results
    // in order. Empty for an unknown multi box or one without boxes.
    ItemList OpenMultiBox(const std::string& UID) const;
    std::optional<ItemList> GetPossibleReward(const std::string& BoxUID) const;
    // The first multi box of that UID; nullptr for an empty UID or no match.
    GachaMultiBoxPtr GetMultiBox(const std::string& UID) const;

private:
    const GachaBox* FindBox(const std::string& BoxUID) const;
};

}  // namespace Kordan
