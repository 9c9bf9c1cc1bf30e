/*
 * Keeps the part models as a list and as a map by kind and UID that shares the same records.
 * Reading JSON fills the list alone, so InitDataTables must run afterwards before Get can find the
 * new entries. GetByUID and GetAllPartsAsItems walk the list and do not need the map.
 */
#include "car/SparePartsConfig.h"

#include <fmt/format.h>

#include "car/KordanStatics.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Kordan {

void SparePartsConfig::InitDataTables() {
    // Dropping the old map first lets a repeated call rebuild it from the current Data.
    TableByTypeUID.reset();
    if (!Data) return;
    TableByTypeUID.emplace();
    for (auto& entry : *Data) {
        if (!entry) continue;
        auto& byUid = (*TableByTypeUID)[entry->MyType];
        // emplace leaves an existing key alone, so the later duplicate misses the map but remains
        // in Data.
        if (!byUid.emplace(entry->UID, entry).second)
            Engine::Log::Error(
                fmt::format("Duplicate part type and UID: {} : {}  Skip...", ToString(entry->MyType), entry->UID));
    }
}

SparePartPtr SparePartsConfig::Get(FSparePart::EType Type, const std::string& UID) const {
    if (UID.empty() || !TableByTypeUID) return nullptr;
    auto t = TableByTypeUID->find(Type);
    if (t == TableByTypeUID->end()) return nullptr;
    auto u = t->second.find(UID);
    return u == t->second.end() ? nullptr : u->second;
}

SparePartPtr SparePartsConfig::GetByUID(const std::string& UID) const {
    if (UID.empty() || !Data) return nullptr;
    for (auto& p : *Data)
        if (p && p->UID == UID) return p;
    return nullptr;
}

ItemList SparePartsConfig::GetAllPartsAsItems() const {
    ItemList out;
    if (!Data) return out;
    for (auto& p : *Data)
        if (auto item = KordanStatics::AsItem(p)) out.push_back(std::move(item));
    return out;
}

void to_json(Engine::Json& j, const SparePartsConfig& c) {
    j = Engine::Json::object();
    j["Data"] = c.Data;
}

void from_json(const Engine::Json& j, SparePartsConfig& c) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for SparePartsConfig", &j);
    Engine::JsonReadField(j, "Data", c.Data);
    if (c.Data) std::erase(*c.Data, nullptr);
}

}  // namespace Kordan
