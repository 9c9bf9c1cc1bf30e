/*
 * Copies spare parts, turns their connectors with their rotation, looks up their stats and
 * converts them to and from JSON. Connectors are stored as they lie at rotation 0, and
 * AdjustSideAccordingToRotation is the one place that turns them, in counter-clockwise quarter
 * turns. GetRotationToConnectTo goes the other way, from a wanted side to a rotation, by
 * arithmetic on the side numbers, so the order of ESide and the direction of QuarterTurn must
 * agree. A full record read from JSON is brought into range at the end of its from_json.
 */
#include "car/FSparePart.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Bounds.h"
#include "core/JsonFloat.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Kordan {
using EType = FSparePart::EType;
using ESide = FSparePart::ESide;
using ERarity = FSparePart::ERarity;

namespace {
// Keeps a missing list apart from an empty one, and passes each entry through Item::Clone instead
// of copying the list's pointers.
std::optional<ItemList> CopyStats(const std::optional<ItemList>& src) {
    if (!src) return std::nullopt;
    ItemList out;
    out.reserve(src->size());
    for (auto& i : *src) out.push_back(Item::Clone(i));
    return out;
}

// One counter-clockwise quarter turn.
ESide QuarterTurn(ESide s) {
    switch (s) {
        case ESide::LEFT:
            return ESide::BOTTOM;
        case ESide::TOP:
            return ESide::LEFT;
        case ESide::RIGHT:
            return ESide::TOP;
        case ESide::BOTTOM:
            return ESide::RIGHT;
        default:
            return s;
    }
}

bool Contains(const std::vector<ESide>& v, ESide s) { return std::find(v.begin(), v.end(), s) != v.end(); }
}  // namespace

// Written out by hand because Stats needs CopyStats; a new field has to be added to this list or
// copies will lack it.
FSparePart::FSparePart(const FSparePart& o)
    : UID(o.UID),
      MyType(o.MyType),
      Rarity(o.Rarity),
      Stats(CopyStats(o.Stats)),
      Slot(o.Slot),
      Connectors(o.Connectors),
      Rotation(o.Rotation),
      bFlipHorizontally(o.bFlipHorizontally) {}

FSparePart& FSparePart::operator=(const FSparePart& o) {
    if (this != &o) {
        // The copy is complete before this part changes, so a failed allocation leaves it intact.
        // The move needs a move assignment of its own, or it would call this operator again
        // without end.
        FSparePart copy(o);
        *this = std::move(copy);
    }
    return *this;
}

std::shared_ptr<FSparePart> FSparePart::Copy(const std::shared_ptr<FSparePart>& Other) {
    return Other ? std::make_shared<FSparePart>(*Other) : std::make_shared<FSparePart>();
}

ESide FSparePart::AdjustSideAccordingToRotation(ESide OriginalSide) const {
    if (OriginalSide == ESide::ALL) return ESide::ALL;
    // A rotation that is infinite or not a number counts as unturned, since fmod would give no
    // usable angle for it.
    if (!std::isfinite(Rotation)) return OriginalSide;
    double r = std::fmod(static_cast<double>(Rotation), 360.0);
    // fmod keeps the sign, so -90 becomes 270: three turns take LEFT over BOTTOM and RIGHT to TOP,
    // the same as one clockwise turn.
    if (r < 0) r += 360.0;
    // Rounds to the nearest quarter: 100 gives 1 turn. 350 gives 4, which brings the side back to
    // where it began.
    int k = Engine::RoundToInt(r / 90.0);
    ESide s = OriginalSide;
    for (int i = 0; i < k; ++i) s = QuarterTurn(s);
    return s;
}

ESide FSparePart::GetOriginalSide(ESide AdjustedSide) const {
    if (AdjustedSide == ESide::ALL) return ESide::ALL;
    // Tries the four sides instead of turning backwards. A rotation maps them one to one, so at
    // most one fits: at 90 degrees, BOTTOM comes from LEFT.
    for (ESide s : {ESide::LEFT, ESide::TOP, ESide::RIGHT, ESide::BOTTOM})
        if (AdjustSideAccordingToRotation(s) == AdjustedSide) return s;
    return ESide::ALL;
}

std::optional<std::vector<ESide>> FSparePart::AdjustedConnectionSides() const {
    if (!Connectors) return std::nullopt;
    // ALL absorbs any other entry and does not turn, so callers find it as the only element.
    // Otherwise the order is kept: LEFT, TOP at 90 degrees gives BOTTOM, LEFT.
    if (Contains(*Connectors, ESide::ALL)) return std::vector<ESide>{ESide::ALL};
    std::vector<ESide> out;
    out.reserve(Connectors->size());
    for (ESide s : *Connectors) out.push_back(AdjustSideAccordingToRotation(s));
    return out;
}

bool FSparePart::HasSlotToConnect(ESide OnSide) const {
    if (!Connectors) {
        Engine::Log::Error("No connectors for spare part! " + UID);
        return false;
    }
    if (Contains(*Connectors, ESide::ALL)) return true;
    // The optional holds a list here, because Connectors was checked above.
    return Contains(*AdjustedConnectionSides(), OnSide);
}

// The answer is the full rotation to set, not a turn to add to the current one, and it is worked
// out for the first connector only.
float FSparePart::GetRotationToConnectTo(ESide RequiredConnector) const {
    if (!Connectors || Connectors->empty() || Contains(*Connectors, ESide::ALL)) return 0;
    int a = static_cast<int>(Connectors->front());
    // The side numbers run clockwise, so the difference counts counter-clockwise turns. The second
    // % 4 mends a negative remainder: from LEFT (1) to TOP (2), -1 becomes 3, hence 270 degrees.
    int d = ((a - static_cast<int>(RequiredConnector)) % 4 + 4) % 4;
    return 90.f * static_cast<float>(d);
}

// The first entry matching both type and UID wins, and null entries are skipped.
float FSparePart::GetStat(const std::string& Type, const std::string& StatUID) const {
    if (Stats)
        for (auto& s : *Stats)
            if (s && s->Type == Type && s->UID == StatUID) return static_cast<float>(s->Amount);
    Engine::Log::Error(fmt::format("Unable to find {} for part: {}", StatUID, ToString(MyType)));
    // A missing stat reads as 1, not 0, and the getters below pass that on.
    return 1.f;
}

int FSparePart::GetHealth() const {
    return Engine::RoundToInt(GetStat(Constants::PartsStats::StatType, Constants::PartsStats::Stat_Health));
}
int FSparePart::GetDamage() const {
    return Engine::RoundToInt(GetStat(Constants::PartsStats::StatType, Constants::PartsStats::Stat_Damage));
}
int FSparePart::GetForce() const {
    return Engine::RoundToInt(GetStat(Constants::PartsStats::StatType, Constants::PartsStats::Stat_Force));
}
int FSparePart::GetMotorSpeed() const {
    return Engine::RoundToInt(GetStat(Constants::PartsStats::StatType, Constants::PartsStats::Stat_MotorSpeed));
}
// Shares its stat UID with GetMotorSpeed and differs by type, which is why GetStat compares both.
// The value is not rounded.
float FSparePart::GetMotorSpeedMF() const {
    return GetStat(Constants::PartsStats::StatMFType, Constants::PartsStats::Stat_MotorSpeed);
}

// ParseEType compares against these names, so changing one changes what it accepts.
const char* ToString(EType t) {
    switch (t) {
        case EType::PILOT:
            return "PILOT";
        case EType::WHEEL:
            return "WHEEL";
        case EType::ARMOR:
            return "ARMOR";
        case EType::WEAPON:
            return "WEAPON";
        case EType::FORCE:
            return "FORCE";
        case EType::TBA:
            return "TBA";
    }
    return "";
}

const char* ToString(ESide s) {
    switch (s) {
        case ESide::ALL:
            return "ALL";
        case ESide::LEFT:
            return "LEFT";
        case ESide::TOP:
            return "TOP";
        case ESide::RIGHT:
            return "RIGHT";
        case ESide::BOTTOM:
            return "BOTTOM";
    }
    return "";
}

const char* ToString(ERarity r) {
    switch (r) {
        case ERarity::NONE:
            return "NONE";
        case ERarity::COMMON:
            return "COMMON";
        case ERarity::UNCOMMON:
            return "UNCOMMON";
        case ERarity::RARE:
            return "RARE";
        case ERarity::EPIC:
            return "EPIC";
        case ERarity::LEGENDARY:
            return "LEGENDARY";
    }
    return "";
}

std::optional<EType> ParseEType(std::string_view name) {
    // A new kind has to be listed here as well as named in ToString, or its name is not
    // recognised. The match is exact, including case.
    for (EType t : {EType::PILOT, EType::WHEEL, EType::ARMOR, EType::WEAPON, EType::FORCE, EType::TBA})
        if (name == ToString(t)) return t;
    return std::nullopt;
}

ESide OppositeSide(ESide s) {
    switch (s) {
        case ESide::LEFT:
            return ESide::RIGHT;
        case ESide::RIGHT:
            return ESide::LEFT;
        case ESide::TOP:
            return ESide::BOTTOM;
        case ESide::BOTTOM:
            return ESide::TOP;
        default:
            return ESide::ALL;
    }
}

void to_json(Engine::Json& j, const FSparePart& p) {
    j = Engine::Json::object();
    j["UID"] = p.UID;
    j["MyType"] = p.MyType;
    j["Rarity"] = p.Rarity;
    j["Stats"] = p.Stats;
    j["Slot"] = p.Slot;
    j["Connectors"] = p.Connectors;
    j["Rotation"] = Plumora::JsonFloat(p.Rotation);
    j["bFlipHorizontally"] = p.bFlipHorizontally;
}

// Has to write the same fields as to_json, since from_json reads both forms.
void json_write(Engine::JsonWriter& w, const FSparePart& p) {
    w.BeginObject();
    w.Field("UID", p.UID);
    w.Field("MyType", p.MyType);
    w.Field("Rarity", p.Rarity);
    w.Field("Stats", p.Stats);
    w.Field("Slot", p.Slot);
    w.Field("Connectors", p.Connectors);
    w.Field("Rotation", Plumora::JsonFloat(p.Rotation));
    w.Field("bFlipHorizontally", p.bFlipHorizontally);
    w.EndObject();
}

namespace {
// Kinds and rarities index tables and pick templates: a saved or authored one outside its
// enumeration is moved to the nearest; a rotation that is not a number turns to 0.
void BoundRecord(FSparePart::EType& Type, FSparePart::ERarity& Rarity, float& Rotation, const std::string& UID) {
    using Plumora::Bounds::Clamp;
    // The upper limits assume TBA and LEGENDARY stay last in their enumerations; a value added
    // after them would be moved back to them.
    Type = static_cast<FSparePart::EType>(
        Clamp(static_cast<int>(Type), 0, static_cast<int>(FSparePart::EType::TBA), "Part kind of " + UID));
    Rarity = static_cast<FSparePart::ERarity>(
        Clamp(static_cast<int>(Rarity), 0, static_cast<int>(FSparePart::ERarity::LEGENDARY), "Part rarity of " + UID));
    // Finite rotations stay as read, even beyond a full turn: 450 is reduced to 90 only when sides
    // are adjusted.
    if (!std::isfinite(Rotation)) Rotation = Clamp(Rotation, 0.f, 0.f, "Part rotation of " + UID);
}
}  // namespace

void from_json(const Engine::Json& j, FSparePart& p) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for FSparePart", &j);
    Engine::JsonReadField(j, "UID", p.UID);
    Engine::JsonReadField(j, "MyType", p.MyType);
    Engine::JsonReadField(j, "Rarity", p.Rarity);
    Engine::JsonReadField(j, "Stats", p.Stats);
    Engine::JsonReadField(j, "Slot", p.Slot);
    Engine::JsonReadField(j, "Connectors", p.Connectors);
    Engine::JsonReadField(j, "Rotation", p.Rotation);
    Engine::JsonReadField(j, "bFlipHorizontally", p.bFlipHorizontally);
    // Comes last because it corrects the values just read and names the part by its UID.
    BoundRecord(p.MyType, p.Rarity, p.Rotation, p.UID);
}

void to_json(Engine::Json& j, const FSparePartShort& p) {
    j = Engine::Json::object();
    j["MyType"] = p.MyType;
    j["UID"] = p.UID;
    j["Slot"] = p.Slot;
    j["Rotation"] = Plumora::JsonFloat(p.Rotation);
}

void json_write(Engine::JsonWriter& w, const FSparePartShort& p) {
    w.BeginObject();
    w.Field("MyType", p.MyType);
    w.Field("UID", p.UID);
    w.Field("Slot", p.Slot);
    w.Field("Rotation", Plumora::JsonFloat(p.Rotation));
    w.EndObject();
}

// Throws before any field is set when j is not an object.
void from_json(const Engine::Json& j, FSparePartShort& p) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for FSparePartShort", &j);
    Engine::JsonReadField(j, "MyType", p.MyType);
    Engine::JsonReadField(j, "UID", p.UID);
    Engine::JsonReadField(j, "Slot", p.Slot);
    Engine::JsonReadField(j, "Rotation", p.Rotation);
}

}  // namespace Kordan
