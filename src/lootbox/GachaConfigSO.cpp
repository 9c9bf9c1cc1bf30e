/*
 * Keeps the boxes read from JSON in a map keyed by BoxUID, which BuildTable must fill before Get
 * can find any; multi boxes need no such step, as they are searched in their list directly.
 */
#include "lootbox/GachaConfigSO.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Kordan {

void GachaConfigSO::BuildTable() {
    // Clearing first makes a repeated call start afresh: with no boxes in the list, the old
    // entries are gone too.
    Table.clear();
    if (!Boxes || Boxes->empty()) {
        Engine::Log::Error("GACHA boxes config is empty!");
        return;
    }
    for (auto& box : *Boxes)
        if (box) Table.emplace(box->BoxUID, box);  // emplace keeps the first of a UID
}

BoxDataPtr GachaConfigSO::Get(const std::string& BoxUID) const {
    auto it = Table.find(BoxUID);
    return it == Table.end() ? nullptr : it->second;
}

GachaMultiBoxPtr FindMultiBox(const GachaMultiBoxList& List, const std::string& UID) {
    if (UID.empty() || !List) return nullptr;
    for (auto& m : *List)
        if (m && m->UID == UID) return m;
    return nullptr;
}

GachaMultiBoxPtr GachaConfigSO::GetMultiBox(const std::string& UID) const { return FindMultiBox(MultiBoxes, UID); }

ENGINE_JSON_DEFINE(GachaItem, Item, Weight)

ENGINE_JSON_DEFINE(BoxData, BoxUID, RewardsList)

ENGINE_JSON_DEFINE(GachaMultiBox, UID, GachaBoxes)

ENGINE_JSON_DEFINE(GachaConfigSO, MultiBoxes, Boxes)

}  // namespace Kordan
