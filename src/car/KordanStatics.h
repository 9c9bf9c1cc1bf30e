// KordanStatics: conversions between part records, inventory items and blueprints, the
// addresses of part templates and icons, the cars of a combat and rarity colours.
//
// Rules:
// - Every conversion that expands a part reads the catalogue (Configs::AllSpares) and copies
//   the entry; a catalogue entry is never placed in a car.
// - The combat scene started on its own fights the blueprints its combat mode names.
// - Unknown parts (no catalogue entry, or an item type that names no part kind) expand to
//   nothing; a blueprint part that expands to nothing is skipped.
#pragma once
#include <memory>
#include <string>

#include "car/FCar.h"
#include "car/FCarShort.h"
#include "car/FSparePart.h"
#include "combat/CombatEndData.h"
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

class KordanStatics {
public:
    using EType = FSparePart::EType;
    using ESide = FSparePart::ESide;
    using ERarity = FSparePart::ERarity;

    // Folder of the part templates the combat car loads.
    static constexpr const char* CombatSparesFolderPath = "Assets/_Kordan/Prefabs/Combat/SpareParts/";

    // "T_Icons_SpareParts[T_Icon_<Type>_<UID>]".
    static std::string GetSparePartIconAddrPath(const std::string& Type, const std::string& UID);
    // CombatSparesFolderPath + "SparePart_<TYPE>_<UID>.prefab"; empty for no part.
    static std::string GetSparePartPrefabPath(const SparePartPtr& Part);
    static ESide Opposite(ESide Side) { return OppositeSide(Side); }

    // Item (type = kind name, UID, 1, 0) of a part; nullptr for no part.
    static ItemPtr AsItem(const SparePartPtr& Part);
    // A copy of the catalogue entry the item names; nullptr for no item, no configuration or
    // no such entry.
    static SparePartPtr AsPart(const ItemPtr& I);
    // The kind the item's type names; TBA for no item or any other type.
    static EType SpareType(const ItemPtr& I);
    // The spare-part items of the store: pilots, armour, wheels, weapons, force parts.
    static ItemList AllSpareParts(const ItemStore* Store);
    static ItemList AllSpareParts(const ItemStore& Store) { return AllSpareParts(&Store); }
    // How many catalogue parts the items hold together (their amounts; other items count 0).
    static int SparePartsAmount(const ItemList& Items);
    // Appends the store's items of that kind to List, in the store's order.
    static void AddItemsByType(const ItemStore* Store, EType Type, ItemList& List);

    // A copy of the catalogue entry with the blueprint part's Slot and Rotation.
    static SparePartPtr AsSparePart(const SparePartShortPtr& Short);
    static SparePartShortPtr AsSparePartShort(const SparePartPtr& Part);
    // A new car with the blueprint's UID and every part that expands, added in order (an
    // invalid or taken slot drops the part silently); nullptr for no blueprint.
    static CarPtr AsFCar(const FCarShort* Short);
    static CarPtr AsFCar(const CarShortPtr& Short) { return AsFCar(Short.get()); }
    static CarShortPtr AsFCarShort(const FCar* Car);
    static CarShortPtr AsFCarShort(const CarPtr& Car) { return AsFCarShort(Car.get()); }
    static CarShortPtr AsFCarShort(const FCar& Car) { return AsFCarShort(&Car); }

    // The player's car (bUser) or the enemy's for the next combat. Copy before changing.
    static CarPtr GetCombatCar(bool bUser);
    // With the game running, the profile's own UserCar (valid while CGame lives). Without
    // it, a car of the general list: the combat scene's test car, or a random one.
    static CarPtr GetUserCarData();
    // With the game running, the blueprint provider's choice, else "AIDefaultCar". Without
    // it, the combat scene's test enemy, or a random one of the general list.
    static CarPtr GetAICarData();

    // The outcome of a combat: bWin, and the reward and roulette progress of the reward rule
    // (CombatRewardConfig::GetCombatEndReward: after a combat it stores "WinsTillReward"; for
    // the lobby's bar, bFromLobby, a completed cycle shows as 0).
    static CombatEndData GetCombatEndData(bool bWin, bool bFromLobby);

    // Configs::RarityColors[rarity]; transparent black past the list's end; opaque black
    // without configuration.
    static Engine::Color GetRarityColor(ERarity Rarity);
};

}  // namespace Kordan
