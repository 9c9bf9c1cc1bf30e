/*
 * Turns the number of finished combats into a reward and a place in the cycle. GetCombatEndReward
 * reads TotalCombats from the profile and lets the configured rule's GetReward decide; it then
 * stores the distance to the next roulette or empties a full bar for the lobby. After a combat the
 * stat must already include it.
 */
#include "combat/CombatRewardConfig.h"

#include <algorithm>

#include "combat/ICombatHost.h"
#include "core/Configs.h"
#include "core/Constants.h"
#include "profile/User.h"

namespace Kordan {

ItemPtr CombatRewardConfig::GetReward(int TotalCombats, ItemPtr& Progress) const {
    // A cycle of 0 would divide by zero; the smallest cycle is every combat a roulette.
    const int n = std::max(1, CombatsTillRolette);
    const int r = TotalCombats % n;
    Progress = Item::Make("", "", r, n);
    // With a cycle of 3, combats 1 and 2 show 1 and 2, combat 3 has remainder 0 and is shown as 3
    // of 3, and combat 4 starts again at 1. Zero combats also leave remainder 0, hence the first
    // test.
    if (TotalCombats > 0 && r == 0) {
        Progress->Amount = n;
        return std::make_shared<Item>(RouletteDefaultReward);
    }
    return std::make_shared<Item>(DefaultReward);
}

CombatRewardConfig::CombatEndReward CombatRewardConfig::GetCombatEndReward(bool bFromLobby) {
    CombatEndReward out{Item::Make(Constants::ItemTypes::LootBox, "COMMON", 1, 1), Item::Make("", "", 3, 3)};
    auto* host = ICombatHost::Get();
    if (!host || !Configs::Exist() || !Configs::I()->CombatRewards) return out;
    auto* user = host->GetProfile();
    int totalCombats = user && user->UserStats ? user->UserStats->Get_INT(Constants::UserStats::TotalCombats) : 0;
    out.RewardItem = Configs::I()->CombatRewards->GetReward(totalCombats, out.Progress);
    if (!bFromLobby) {
        if (user) {
            // In a cycle of 3 this stores 2 after the first combat and 0 after the roulette
            // combat.
            user->SetStats(Constants::UserStats::WinsTillReward, out.Progress->MaxAmount - out.Progress->Amount);
            user->SaveStats();
        }
    } else if (out.Progress->Amount >= out.Progress->MaxAmount) {
        out.Progress->Amount = 0;
    }
    return out;
}

}  // namespace Kordan
