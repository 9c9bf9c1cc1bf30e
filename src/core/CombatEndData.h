// CombatEndData: the outcome of one combat — won or lost, what it pays (a loot box item, or
// none once the player declined the roulette or opened the box at once), and the place of the
// combat in the roulette cycle (Amount of MaxAmount).
#pragma once
#include "core/Item.h"

namespace Kordan {

struct CombatEndData {
    bool bWin = false;
    ItemPtr RewardItem;
    ItemPtr Progress;

    bool CanClaim() const { return static_cast<bool>(RewardItem); }
};

}  // namespace Kordan
