// SparePartsConfig: the catalogue of every spare part model, indexed by kind and UID once the
// asset is read. Entries are never handed out for editing: users copy them
// (KordanStatics conversions).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "car/FSparePart.h"
#include "core/Item.h"

namespace Kordan {

class SparePartsConfig {
public:
    std::optional<SparePartList> Data;

    // Builds the kind/UID index; a repeated kind and UID logs
    // "Duplicate part type and UID: {kind} : {UID}  Skip..." and the first entry stays.
    void InitDataTables();
    // The entry of that kind and UID, or nullptr.
    SparePartPtr Get(FSparePart::EType Type, const std::string& UID) const;
    // The first entry of Data with that UID, whatever its kind, or nullptr.
    SparePartPtr GetByUID(const std::string& UID) const;
    // One item (amount 1) per entry of Data, in order.
    ItemList GetAllPartsAsItems() const;

private:
    std::optional<std::map<FSparePart::EType, std::map<std::string, SparePartPtr>>> TableByTypeUID;
};

void to_json(Engine::Json& j, const SparePartsConfig& c);
void from_json(const Engine::Json& j, SparePartsConfig& c);

}  // namespace Kordan
