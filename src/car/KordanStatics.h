// KordanStatics: conversions between part records, inventory items and blueprints, the
// addresses of part templates and icons, and rarity colours. (The cars of a combat and its
// end data are the combat's: combat/CombatCars.h adds them to the same namespace.)
//
// Rules:
// - Every conversion that expands a part reads the catalogue (Configs::AllSpares) and copies
//   the entry; a catalogue entry is never placed in a car.
// - Unknown parts (no catalogue entry, or an item type that names no part kind) expand to
//   nothing; a blueprint part that expands to nothing is skipped.
#pragma once
#include <memory>
#include <string>

#include "car/FCar.h"
#include "car/FCarShort.h"
#include "car/FSparePart.h"
#include "core/Item.h"
#include "core/ItemStore.h"
#include "engine/core/Math.h"

namespace Constants {
namespace Defaults {
// The fallback enemy of the general blueprint list.
inline constexpr const char* DefaultAICarUID = "AIDefaultCar";
}  // namespace Defaults
namespace AssetAddressPath {
// The sprite atlas of every part icon.
inline constexpr const char* UISparePartIconsAtlas = "T_Icons_SpareParts";
}  // namespace AssetAddressPath
}  // namespace Constants

namespace Kordan {

namespace KordanStatics {
using EType = FSparePart::EType;
using ESide = FSparePart::ESide;
using ERarity = FSparePart::ERarity;

// Folder of the part templates the combat car loads.
inline constexpr const char* CombatSparesFolderPath = "Assets/_Kordan/Prefabs/Combat/SpareParts/";

// "T_Icons_SpareParts[T_Icon_<Type>_<UID>]".
std::string GetSparePartIconAddrPath(const std::string& Type, const std::string& UID);
// CombatSparesFolderPath + "SparePart_<TYPE>_<UID>.prefab"; empty for no part.
std::string GetSparePartPrefabPath(const SparePartPtr& Part);
inline ESide Opposite(ESide Side) { return OppositeSide(Side); }

// Item (type = kind name, UID, 1, 0) of a part; nullptr for no part.
ItemPtr AsItem(const SparePartPtr& Part);
// A copy of the catalogue entry the item names; nullptr for no item, no configuration or
// no such entry.
SparePartPtr AsPart(const ItemPtr& I);
// The kind the item's type names; TBA for no item or any other type.
EType SpareType(const ItemPtr& I);
// The spare-part items of the store: pilots, armour, wheels, weapons, force parts.
ItemList AllSpareParts(const ItemStore* Store);
inline ItemList AllSpareParts(const ItemStore& Store) { return AllSpareParts(&Store); }
// How many catalogue parts the items hold together (their amounts; other items count 0).
int SparePartsAmount(const ItemList& Items);
// Appends the store's items of that kind to List, in the store's order.
void AddItemsByType(const ItemStore* Store, EType Type, ItemList& List);

// A copy of the catalogue entry with the blueprint part's Slot and Rotation.
SparePartPtr AsSparePart(const SparePartShortPtr& Short);
SparePartShortPtr AsSparePartShort(const SparePartPtr& Part);
// A new car with the blueprint's UID and every part that expands, added in order (an
// invalid or taken slot drops the part silently); nullptr for no blueprint.
CarPtr AsFCar(const FCarShort* Short);
inline CarPtr AsFCar(const CarShortPtr& Short) { return AsFCar(Short.get()); }
CarShortPtr AsFCarShort(const FCar* Car);
inline CarShortPtr AsFCarShort(const CarPtr& Car) { return AsFCarShort(Car.get()); }
inline CarShortPtr AsFCarShort(const FCar& Car) { return AsFCarShort(&Car); }

// Configs::RarityColors[rarity]; transparent black past the list's end; opaque black
// without configuration.
Engine::Color GetRarityColor(ERarity Rarity);
}  // namespace KordanStatics

}  // namespace Kordan
