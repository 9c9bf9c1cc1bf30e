/*
 * Defines the JSON conversions of the loot box records from their listed fields.
 */
#include "lootbox/FLootBox.h"
#include "engine/core/Json.h"

namespace Kordan {

ENGINE_JSON_DEFINE(FLootBox, UID, OpenConditions, GACHAuid, State, TimeLabel, RewardAmount)

ENGINE_JSON_DEFINE(FLootBoxStore, Slots, SimultaneousOpeningBoxesCount)

}  // namespace Kordan
