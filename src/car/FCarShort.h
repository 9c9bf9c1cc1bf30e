// FCarShort: a car blueprint, the compact form of a car (its UID and each part's kind, UID,
// cell and rotation). Saved as {"UID", "PartsShort", "PartsCount"}; the count is written for
// readers and ignored when read.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "car/FCar.h"
#include "car/FSparePart.h"

namespace Kordan {

struct FCarShort {
    std::string UID;
    std::optional<std::vector<SparePartShortPtr>> PartsShort;

    int PartsCount() const { return PartsShort ? static_cast<int>(PartsShort->size()) : 0; }
    // A hash of the part UIDs joined in order ("default" without parts): two blueprints with
    // the same parts in the same order are one design, whatever their cells and rotations.
    // Only compared within one run; never stored.
    std::int32_t GetKindaUniqueCarID() const;
    // The car built from this blueprint with the catalogue (KordanStatics::AsFCar).
    FCar AsFCar() const;
};

using CarShortPtr = std::shared_ptr<FCarShort>;
using CarShortList = std::vector<CarShortPtr>;

void to_json(Engine::Json& j, const FCarShort& c);
void json_write(Engine::JsonWriter& w, const FCarShort& c);
void from_json(const Engine::Json& j, FCarShort& c);

}  // namespace Kordan
