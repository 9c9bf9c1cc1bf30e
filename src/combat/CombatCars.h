// The cars of a combat and its end data: the KordanStatics helpers that belong to the combat.
//
// Rules:
// - With the game running (a combat host installed), the player fights the profile's own car
//   and the enemy is the blueprint provider's choice.
// - The combat scene started on its own fights the test blueprints its combat mode names.
#pragma once
#include "car/KordanStatics.h"
#include "core/CombatEndData.h"

namespace Kordan::KordanStatics {

// The player's car (bUser) or the enemy's for the next combat. Copy before changing.
CarPtr GetCombatCar(bool bUser);
// With the game running, the profile's own UserCar (valid while the game lives). Without
// it, a car of the general list: the combat scene's test car, or a random one.
CarPtr GetUserCarData();
// With the game running, the blueprint provider's choice, else "AIDefaultCar". Without
// it, the combat scene's test enemy, or a random one of the general list.
CarPtr GetAICarData();

// The outcome of a combat: bWin, and the reward and roulette progress of the reward rule
// (CombatRewardConfig::GetCombatEndReward: after a combat it stores "WinsTillReward"; for
// the lobby's bar, bFromLobby, a completed cycle shows as 0).
CombatEndData GetCombatEndData(bool bWin, bool bFromLobby);

}  // namespace Kordan::KordanStatics
