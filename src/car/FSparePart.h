// FSparePart: one spare part model or one placed part of a car; FSparePartShort: its compact
// form in a blueprint (kind, UID, cell, rotation; the rest comes from the catalogue).
//
// Rules:
// - Records are shared by reference (std::shared_ptr); copies made with the copy operations
//   are deep: new stat items, new connector lists.
// - Connectors are the sides of the unrotated part on which it can be linked; ALL means
//   every side. Rotation is degrees counter-clockwise and turns the connectors with it in
//   quarter turns; bFlipHorizontally mirrors the drawing only, never the connectors.
// - Stats are items: Type is the family ("Stat" or "StatMF"), UID the stat name, Amount the
//   value. A missing stat logs its line and reads as 1.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "car/Vec2Int.h"
#include "core/Item.h"

namespace Constants {
// Stat families and names of spare parts.
namespace PartsStats {
inline constexpr const char* StatType = "Stat";
inline constexpr const char* StatMFType = "StatMF";
inline constexpr const char* Stat_Health = "Health";
inline constexpr const char* Stat_Damage = "Damage";
inline constexpr const char* Stat_Force = "Force";
inline constexpr const char* Stat_MotorSpeed = "MotorSpeed";
}  // namespace PartsStats
}  // namespace Constants

namespace Kordan {

class FSparePart {
public:
    enum class EType { PILOT = 0, WHEEL = 1, ARMOR = 2, WEAPON = 3, FORCE = 4, TBA = 5 };
    enum class ESide { ALL = 0, LEFT = 1, TOP = 2, RIGHT = 3, BOTTOM = 4 };
    enum class ERarity { NONE = 0, COMMON = 1, UNCOMMON = 2, RARE = 3, EPIC = 4, LEGENDARY = 5 };

    std::string UID;
    EType MyType = EType::PILOT;
    ERarity Rarity = ERarity::NONE;
    std::optional<ItemList> Stats;
    Vec2Int Slot;
    std::optional<std::vector<ESide>> Connectors;
    float Rotation = 0;
    bool bFlipHorizontally = false;

    FSparePart() = default;
    // Deep copy: the stat list, its items and the connector list are new.
    FSparePart(const FSparePart& Other);
    FSparePart& operator=(const FSparePart& Other);
    FSparePart(FSparePart&&) noexcept = default;
    FSparePart& operator=(FSparePart&&) noexcept = default;
    // A deep copy of Other; a record with every field at its default when there is none.
    static std::shared_ptr<FSparePart> Copy(const std::shared_ptr<FSparePart>& Other);

    // Where an unrotated side points after the part's rotation (ALL stays ALL).
    ESide AdjustSideAccordingToRotation(ESide OriginalSide) const;
    // Which unrotated side now points to AdjustedSide (ALL when none does).
    ESide GetOriginalSide(ESide AdjustedSide) const;
    // The connectors after rotation; [ALL] for a part that connects everywhere; nullopt
    // without connectors.
    std::optional<std::vector<ESide>> AdjustedConnectionSides() const;
    // Whether the part offers a connector on that (already rotated) side. No connectors logs
    // "No connectors for spare part! <UID>" and answers false.
    bool HasSlotToConnect(ESide OnSide) const;
    // The absolute rotation at which the first connector points to RequiredConnector; 0 for a
    // part without connectors or with ALL.
    float GetRotationToConnectTo(ESide RequiredConnector) const;

    // The first stat of that family and name; 1 (with "Unable to find {0} for part: {1}")
    // when there is none.
    float GetStat(const std::string& Type, const std::string& StatUID) const;
    int GetHealth() const;
    int GetDamage() const;
    int GetForce() const;
    int GetMotorSpeed() const;
    float GetMotorSpeedMF() const;
};

using SparePartPtr = std::shared_ptr<FSparePart>;
using SparePartList = std::vector<SparePartPtr>;

// Names of the enumeration values ("WHEEL", "LEFT", "RARE"), as items, addresses and logs use.
const char* ToString(FSparePart::EType t);
const char* ToString(FSparePart::ESide s);
const char* ToString(FSparePart::ERarity r);
// The kind named exactly by the text, or nullopt.
std::optional<FSparePart::EType> ParseEType(std::string_view name);
// The side a neighbour must offer back: LEFT <-> RIGHT, TOP <-> BOTTOM, ALL otherwise.
FSparePart::ESide OppositeSide(FSparePart::ESide s);

void to_json(Engine::Json& j, const FSparePart& p);
void json_write(Engine::JsonWriter& w, const FSparePart& p);
void from_json(const Engine::Json& j, FSparePart& p);

struct FSparePartShort {
    FSparePart::EType MyType = FSparePart::EType::PILOT;
    std::string UID;
    Vec2Int Slot;
    float Rotation = 0;
};
using SparePartShortPtr = std::shared_ptr<FSparePartShort>;

void to_json(Engine::Json& j, const FSparePartShort& p);
void json_write(Engine::JsonWriter& w, const FSparePartShort& p);
void from_json(const Engine::Json& j, FSparePartShort& p);

}  // namespace Kordan
