// lootbox/: the loot box slots with their real-time timers (LootBoxController), the box
// records and their configuration, and the gacha that rolls an opened box's rewards.
//
// Loot box records: one box (a slot's content, or a configured box kind) and the slot row.
// A slot is empty when it holds no record or a record with an empty UID. Boxes are shared by
// reference; Copy makes an independent one (the timer item is copied too).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Item.h"
#include "engine/core/DateTime.h"
#include "engine/core/Json.h"  // the date-time conversions below are inline

namespace Kordan {

struct FLootBox {
    enum class EState { NONE = 0, NEW = 1, IDLE = 2, OPENING = 3, READY_TO_OPEN = 4 };

    std::string UID;
    std::shared_ptr<Plumora::Item> OpenConditions;
    std::string GACHAuid;
    EState State = EState::NONE;
    Engine::DateTime TimeLabel;  // UTC; the zero date when not started
    int RewardAmount = 0;

    // Every field of Other with a fresh copy of its timer item; an all-empty record when
    // there is no Other.
    static std::shared_ptr<FLootBox> Copy(const std::shared_ptr<FLootBox>& Other) {
        auto box = std::make_shared<FLootBox>();
        if (!Other) return box;
        *box = *Other;
        box->OpenConditions = Plumora::Item::Clone(Other->OpenConditions);
        return box;
    }
    static bool IsEmpty(const std::shared_ptr<FLootBox>& Box) { return !Box || Box->UID.empty(); }
};
using FLootBoxPtr = std::shared_ptr<FLootBox>;

struct FLootBoxStore {
    std::vector<std::shared_ptr<FLootBox>> Slots;  // null = empty slot
    int SimultaneousOpeningBoxesCount = 0;
};

}  // namespace Kordan

namespace Engine {
// Date-times are saved in the ISO 8601 round-trip form.
inline void to_json(Json& j, const DateTime& t) { j = t.ToIso8601(); }
inline void json_write(JsonWriter& w, const DateTime& t) { w.String(t.ToIso8601()); }
inline void from_json(const Json& j, DateTime& t) {
    auto parsed = DateTime::ParseIso8601(j.get<std::string>());
    if (!parsed) throw Json::other_error::create(501, "not an ISO 8601 date-time: " + j.get<std::string>(), &j);
    t = *parsed;
}
}  // namespace Engine

namespace Kordan {
ENGINE_JSON_DECLARE(FLootBox)
ENGINE_JSON_DECLARE(FLootBoxStore)
}  // namespace Kordan
