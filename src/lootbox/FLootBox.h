// Loot box records: one box (a slot's content, or a configured box kind) and the slot row.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Item.h"
#include "engine/core/DateTime.h"
#include "engine/core/Json.h"

namespace Kordan {

struct FLootBox {
    enum class EState { NONE = 0, NEW = 1, IDLE = 2, OPENING = 3, READY_TO_OPEN = 4 };

    std::string UID;
    std::shared_ptr<Plumora::Item> OpenConditions;
    std::string GACHAuid;
    EState State = EState::NONE;
    Engine::DateTime TimeLabel;  // UTC; the zero date when not started
    int RewardAmount = 0;
};

struct FLootBoxStore {
    std::vector<std::shared_ptr<FLootBox>> Slots;  // null = empty slot
    int SimultaneousOpeningBoxesCount = 0;
};

}  // namespace Kordan

namespace Engine {
// Date-times are saved in the ISO 8601 round-trip form.
inline void to_json(Json& j, const DateTime& t) { j = t.ToIso8601(); }
inline void from_json(const Json& j, DateTime& t) {
    auto parsed = DateTime::ParseIso8601(j.get<std::string>());
    if (!parsed) throw Json::other_error::create(501, "not an ISO 8601 date-time: " + j.get<std::string>(), &j);
    t = *parsed;
}
}  // namespace Engine

namespace Kordan {
ENGINE_JSON(FLootBox, UID, OpenConditions, GACHAuid, State, TimeLabel, RewardAmount)
ENGINE_JSON(FLootBoxStore, Slots, SimultaneousOpeningBoxesCount)
}  // namespace Kordan
