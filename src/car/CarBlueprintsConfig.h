// CarBlueprintsConfig: a list of ready-made cars, indexed by UID and grouped by size class
// (the number of parts: 0 below 10, then one class per five parts, 6 from 35 on) once the
// asset is read.
//
// Rules:
// - A repeated UID logs "Duplicated Car blueprint UID! <UID> -> Skip..." and is left out of
//   both indexes; the first one stays.
// - An unknown or empty UID answers a random blueprint of the list, never nothing while the
//   list has entries.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "car/FCarShort.h"

namespace Kordan {

class CarBlueprintsConfig {
public:
    std::optional<CarShortList> Data;
    // Blueprints by size class; built with the index, missing while nothing is built.
    std::optional<std::map<int, CarShortList>> TableByPartsCount;

    // Builds both indexes (nothing is built for a missing or empty list).
    void InitDataTables();
    static int GetIndexByPartsCount(int PartsCount);
    // The list of the count's size class, or the whole list when that class is empty.
    CarShortList GetAvailableByPartsCount(int PartsCount) const;
    // The blueprint with that UID, else a uniformly random one (nullptr for an empty list).
    CarShortPtr Get(const std::string& UID) const;
    // Files a blueprint under its size class.
    void AddPartsByPartsCount(const CarShortPtr& Blueprint);

private:
    std::optional<std::map<std::string, CarShortPtr>> TableByUID;
};

void to_json(Engine::Json& j, const CarBlueprintsConfig& c);
void from_json(const Engine::Json& j, CarBlueprintsConfig& c);

}  // namespace Kordan
