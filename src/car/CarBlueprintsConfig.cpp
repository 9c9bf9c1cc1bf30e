/*
 * Builds two lookups over the blueprint list, one by UID and one by size class, and answers
 * queries from them, falling back to the plain list when a lookup finds nothing. Reading JSON
 * fills only Data, so InitDataTables has to run afterwards, and again whenever Data changes, or
 * the lookups go on answering from the old list.
 */
#include "car/CarBlueprintsConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Kordan {

void CarBlueprintsConfig::InitDataTables() {
    TableByUID.reset();
    TableByPartsCount.reset();
    if (!Data || Data->empty()) return;
    TableByUID.emplace();
    TableByPartsCount.emplace();
    for (auto& bp : *Data) {
        if (!bp) continue;
        if (TableByUID->count(bp->UID)) {
            Engine::Log::Error("Duplicated Car blueprint UID! " + bp->UID + " -> Skip...");
            continue;
        }
        (*TableByUID)[bp->UID] = bp;
        AddPartsByPartsCount(bp);
    }
}

// From 10 to 34 the class is the count divided by five, less one: 10 to 14 give 1, and 34 gives 6
// - 1 = 5. Without the first test, 3 parts would give class -1.
int CarBlueprintsConfig::GetIndexByPartsCount(int PartsCount) {
    if (PartsCount < 10) return 0;
    if (PartsCount >= 35) return 6;
    return PartsCount / 5 - 1;
}

CarShortList CarBlueprintsConfig::GetAvailableByPartsCount(int PartsCount) const {
    if (TableByPartsCount) {
        auto it = TableByPartsCount->find(GetIndexByPartsCount(PartsCount));
        if (it != TableByPartsCount->end() && !it->second.empty()) return it->second;
    }
    // Unlike the classes, the whole list still holds entries whose UID is repeated.
    return Data ? *Data : CarShortList{};
}

CarShortPtr CarBlueprintsConfig::Get(const std::string& UID) const {
    if (!UID.empty() && TableByUID) {
        auto it = TableByUID->find(UID);
        if (it != TableByUID->end()) return it->second;
    }
    if (!Data || Data->empty()) return nullptr;
    return (*Data)[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(Data->size())))];
}

void CarBlueprintsConfig::AddPartsByPartsCount(const CarShortPtr& Blueprint) {
    if (!Blueprint) return;
    if (!TableByPartsCount) TableByPartsCount.emplace();
    (*TableByPartsCount)[GetIndexByPartsCount(Blueprint->PartsCount())].push_back(Blueprint);
}

void to_json(Engine::Json& j, const CarBlueprintsConfig& c) {
    j = Engine::Json::object();
    j["Data"] = c.Data;
}

void from_json(const Engine::Json& j, CarBlueprintsConfig& c) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for CarBlueprintsConfig", &j);
    Engine::JsonReadField(j, "Data", c.Data);
    // Null entries are dropped here because Get and the whole-list fallback hand out elements of
    // Data without testing them.
    if (c.Data) std::erase(*c.Data, nullptr);
}

}  // namespace Kordan
