// combat/: the combat scene's rules. CombatRewardConfig is the reward rule every finished
// combat pays by: combats run in cycles of CombatsTillRolette, and the last combat of each
// cycle is a roulette combat that offers a better loot box (RewardRouletteConfig lists them,
// from the left sector to the right). Everything else pays DefaultReward; victory and defeat
// pay the same.
//
// Rules:
// - Where the player stands in the cycle lives only in the stat "TotalCombats".
// - Rewards and progress are always new items; the configured ones are never handed out.
#pragma once
#include <memory>
#include <optional>

#include "core/Item.h"

namespace Kordan {

class RewardRouletteConfig {
public:
    // Loot boxes (type "LootBox", UIDs of configured boxes), at least 2.
    std::optional<ItemList> RoulettePossibleRewards;
};
using RewardRouletteConfigPtr = std::shared_ptr<RewardRouletteConfig>;

class CombatRewardConfig {
public:
    int CombatsTillRolette = 3;
    ItemPtr DefaultReward;
    ItemPtr RouletteDefaultReward;  // before the roulette is played; also the bar's last dot
    RewardRouletteConfigPtr RouletteConfig;

    // The reward of the combat numbered TotalCombats (counting the one just finished), and in
    // Progress its place in the cycle: Amount 1..N of MaxAmount N (0 of N before the first
    // combat). A cycle length below 1 counts as 1.
    ItemPtr GetReward(int TotalCombats, ItemPtr& Progress) const;

    struct CombatEndReward {
        ItemPtr RewardItem;
        ItemPtr Progress;
    };
    // The reward and progress of the combat end data: from the configured rule and the stat
    // "TotalCombats" when the game and the configuration run, else a COMMON box at 3 of 3.
    // After a combat (bFromLobby false) it stores "WinsTillReward" (combats left until the
    // next roulette combat) and saves the stats; for the lobby's bar a full cycle shows as 0.
    static CombatEndReward GetCombatEndReward(bool bFromLobby);
};
using CombatRewardConfigPtr = std::shared_ptr<CombatRewardConfig>;

}  // namespace Kordan
