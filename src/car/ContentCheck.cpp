/*
 * Checks the game's data for mistakes that would otherwise show up only in play, and reports each
 * one as a readable sentence through Fault, or through Note for a template that is not required
 * yet. A check goes on after a finding where it can, so one run lists many problems, and returns
 * early only when what follows would have nothing to work on. Blueprints and the starting
 * inventory are judged against the part catalogue, and CheckBlueprintList runs CheckBlueprint on
 * each of its entries.
 */
#include "car/ContentCheck.h"

#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>

#include "car/FCar.h"
#include "car/KordanStatics.h"
#include "engine/core/Assets.h"

namespace Kordan {
using EType = FSparePart::EType;
using ERarity = FSparePart::ERarity;

namespace {
constexpr EType kKinds[] = {EType::PILOT, EType::WHEEL, EType::ARMOR, EType::WEAPON, EType::FORCE};

bool IsPartKind(EType t) {
    for (EType k : kKinds)
        if (k == t) return true;
    return false;
}

// Letters, digits and underscores only: the UID goes into file-like and atlas addresses.
bool AddressSafe(const std::string& uid) {
    if (uid.empty()) return false;
    // The bytes are taken as unsigned because isalnum is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    for (unsigned char c : uid)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}

// Family and name must both match: a MotorSpeed entry of the multiplier family does not count as
// the plain MotorSpeed stat. Null entries are passed over.
bool HasStat(const FSparePart& p, const char* family, const char* name) {
    if (!p.Stats) return false;
    for (auto& s : *p.Stats)
        if (s && s->Type == family && s->UID == name) return true;
    return false;
}

std::string Describe(EType t, const std::string& uid) {
    return fmt::format("{} {}", ToString(t), uid.empty() ? "(no UID)" : uid);
}
}  // namespace

// The template lookup is held as a callable; by default it asks the engine's assets.
ContentCheck::ContentCheck() : HasTemplate([](const std::string& a) { return Engine::Assets::HasTemplate(a); }) {}

void ContentCheck::CheckCatalogue(const SparePartsConfig* Catalogue) {
    if (!Catalogue || !Catalogue->Data || Catalogue->Data->empty()) {
        Fault("the part catalogue has no parts");
        return;
    }
    // Maps a UID to the first kind that used it, while seenKindUid holds exact kind and UID pairs.
    // Together they tell a plain repeat from a UID shared between kinds.
    std::map<std::string, EType> seen;
    std::set<std::pair<int, std::string>> seenKindUid;
    int index = 0;
    for (auto& p : *Catalogue->Data) {
        // Counted from 1 and before the null test, so the number in the message is the entry's
        // place in the list, empty entries included.
        ++index;
        if (!p) {
            Fault(fmt::format("part catalogue: entry {} is empty", index));
            continue;
        }
        std::string name = Describe(p->MyType, p->UID);
        if (!IsPartKind(p->MyType))
            Fault(fmt::format("part catalogue: {} has kind {}, which is not a part kind", p->UID,
                              static_cast<int>(p->MyType)));
        if (!AddressSafe(p->UID))
            Fault(
                fmt::format("part catalogue: {} cannot form its template and icon addresses (a UID takes letters, "
                            "digits and _ only)",
                            name));
        // With WHEEL A, WHEEL A, ARMOR A, the second entry is reported as appearing twice and the
        // third as sharing its UID with WHEEL. ARMOR does not replace WHEEL in seen, so later
        // clashes are still reported against the first user.
        if (!seenKindUid.insert({static_cast<int>(p->MyType), p->UID}).second) {
            Fault(fmt::format("part catalogue: {} appears twice", name));
        } else if (auto it = seen.find(p->UID); it != seen.end()) {
            Fault(fmt::format("part catalogue: UID {} is used by both {} and {}", p->UID, ToString(it->second),
                              ToString(p->MyType)));
        } else {
            seen[p->UID] = p->MyType;
        }
        int rarity = static_cast<int>(p->Rarity);
        if (rarity < static_cast<int>(ERarity::COMMON) || rarity > static_cast<int>(ERarity::LEGENDARY))
            Fault(fmt::format("part catalogue: {} has no rarity (COMMON to LEGENDARY)", name));
        if (!p->Connectors || p->Connectors->empty())
            Fault(fmt::format("part catalogue: {} has no connectors, so it can never be linked", name));
        else
            for (auto s : *p->Connectors)
                if (static_cast<int>(s) < 0 || static_cast<int>(s) > 4)
                    Fault(fmt::format("part catalogue: {} has connector {}, which is not a side", name,
                                      static_cast<int>(s)));
        if (!HasStat(*p, Constants::PartsStats::StatType, Constants::PartsStats::Stat_Health))
            Fault(fmt::format("part catalogue: {} has no Health stat", name));
        // The stat that the part's kind cannot do without, beside Health; pilots and armour need
        // no other, so they get null and skip the test below.
        const char* needed = p->MyType == EType::WHEEL    ? Constants::PartsStats::Stat_MotorSpeed
                             : p->MyType == EType::WEAPON ? Constants::PartsStats::Stat_Damage
                             : p->MyType == EType::FORCE  ? Constants::PartsStats::Stat_Force
                                                          : nullptr;
        if (needed && !HasStat(*p, Constants::PartsStats::StatType, needed))
            Fault(fmt::format("part catalogue: {} has no {} stat", name, needed));
        // The multiplier is tested only on parts that list one, whatever their kind; a part
        // without it is not at fault.
        if (HasStat(*p, Constants::PartsStats::StatMFType, Constants::PartsStats::Stat_MotorSpeed) &&
            p->GetMotorSpeedMF() <= 0)
            Fault(fmt::format("part catalogue: {} has a MotorSpeed multiplier of {}, which would stop the wheels", name,
                              p->GetMotorSpeedMF()));

        std::string address = KordanStatics::GetSparePartPrefabPath(p);
        if (!HasTemplate(address)) {
            // Whether a missing template is a fault or just a note depends on
            // bRequirePartTemplates, so a catalogue can be checked before its templates are
            // finished.
            std::string text = fmt::format("{} has no combat template at {}", name, address);
            if (bRequirePartTemplates)
                Fault("part catalogue: " + text);
            else
                Note("missing part template (not required yet): " + text);
        }
    }
}

// Runs in two stages. Each part is first checked by itself and, if it is known and has a free
// cell, placed on a trial car; then, if there is one pilot and nothing was left out, the trial car
// is asked which parts connect to the pilot.
void ContentCheck::CheckBlueprint(const std::string& Where, const FCarShort* Blueprint,
                                  const SparePartsConfig* Catalogue) {
    if (!Blueprint) {
        Fault(Where + ": there is no blueprint");
        return;
    }
    std::string where =
        fmt::format("{}: {}", Where, Blueprint->UID.empty() ? "a blueprint without UID" : Blueprint->UID);
    if (Blueprint->UID.empty()) Fault(where + " needs a UID");
    if (!Blueprint->PartsShort || Blueprint->PartsShort->empty()) {
        Fault(where + " has no parts");
        return;
    }
    FCar car;
    car.UID = Blueprint->UID;
    int pilots = 0;
    // Cleared whenever a part cannot be put on the trial car. A wrong rotation leaves it set,
    // since that part is still placed.
    bool complete = true;
    std::map<std::pair<int, int>, std::string> cells;
    for (auto& s : *Blueprint->PartsShort) {
        if (!s) {
            Fault(where + " has an empty part entry");
            complete = false;
            continue;
        }
        std::string name = Describe(s->MyType, s->UID);
        // Counted before the catalogue and grid tests, so a misplaced or unknown pilot is not also
        // reported as a missing one.
        if (s->MyType == EType::PILOT) ++pilots;
        auto entry = Catalogue ? Catalogue->Get(s->MyType, s->UID) : nullptr;
        // No continue here: the slot and rotation of an unknown part are still checked, and its
        // cell is still taken, so overlaps with it are found.
        if (!entry) {
            Fault(fmt::format("{}: {} is not in the part catalogue", where, name));
            complete = false;
        }
        if (!FCar::IsValidSlotCoords(s->Slot)) {
            Fault(fmt::format("{}: {} sits at {}, outside the 8 x 6 grid", where, name, s->Slot.ToString()));
            complete = false;
            continue;
        }
        // emplace leaves an occupied cell as it was, so it->second names the part that came first
        // and each later one is reported against it.
        auto [it, fresh] = cells.emplace(std::pair{s->Slot.x, s->Slot.y}, name);
        if (!fresh) {
            Fault(fmt::format("{}: {} and {} both take cell {}", where, it->second, name, s->Slot.ToString()));
            complete = false;
            continue;
        }
        // 270 degrees gives 3 and passes; 45 gives 0.5 and is reported. The finite test is needed
        // for infinity, which equals its own rounding.
        float quarter = s->Rotation / 90.f;
        if (!std::isfinite(quarter) || quarter != std::round(quarter))
            Fault(fmt::format("{}: {} is turned {} degrees, not a quarter turn", where, name, s->Rotation));
        if (entry) {
            // The part is copied because the slot and rotation belong to this car, while the
            // catalogue entry is shared and may be used several times in one blueprint.
            auto part = std::make_shared<FSparePart>(*entry);
            part->Slot = s->Slot;
            part->Rotation = s->Rotation;
            car.AddPart(part);
        }
    }
    if (pilots != 1) {
        Fault(fmt::format("{} has {} pilots; it needs exactly one", where, pilots));
        return;
    }
    // A gap left by a skipped part could cut off its neighbours and raise faults that are not
    // theirs.
    if (!complete) return;  // links are judged on a car whose every part is placed
    const std::vector<bool> connected = car.ArePartsConnectedToThePilot();
    // connected is read by the same index as car.Parts, so the car must not change between the
    // two.
    for (std::size_t i = 0; i < car.Parts->size(); ++i)
        if (const auto& p = (*car.Parts)[i]; !connected[i])
            Fault(fmt::format("{}: {} at {} is not linked to the pilot", where, Describe(p->MyType, p->UID),
                              p->Slot.ToString()));
}

void ContentCheck::CheckBlueprintList(const std::string& ListName, const CarBlueprintsConfig* List,
                                      const SparePartsConfig* Catalogue, bool bEverySizeClass) {
    std::string where = "blueprint list " + ListName;
    if (!List || !List->Data || List->Data->empty()) {
        Fault(where + " has no blueprints");
        return;
    }
    std::set<std::string> uids;
    std::set<int> classes;
    for (auto& bp : *List->Data) {
        // Blank UIDs are kept out of the set, so two of them are not called duplicates;
        // CheckBlueprint reports each as missing instead. A null entry is also left to it.
        if (bp && !bp->UID.empty() && !uids.insert(bp->UID).second)
            Fault(fmt::format("{}: UID {} appears twice", where, bp->UID));
        if (bp) classes.insert(CarBlueprintsConfig::GetIndexByPartsCount(bp->PartsCount()));
        CheckBlueprint(where, bp.get(), Catalogue);
    }
    // The range repeats the classes of GetIndexByPartsCount and has to change with it. A list with
    // cars of 12 and 40 parts covers classes 1 and 6, so 0, 2, 3, 4 and 5 are reported.
    if (bEverySizeClass)
        for (int c = 0; c <= 6; ++c)
            if (!classes.count(c)) Fault(fmt::format("{} has no blueprint of size class {}", where, c));
}

void ContentCheck::CheckInitialInventory(const ItemsSO* Inventory, const SparePartsConfig* Catalogue,
                                         const FCarShort* NewUserCar) {
    if (!Inventory || Inventory->WithCost.empty()) {
        Fault("the new player's inventory is empty");
        return;
    }
    // UIDs must be unique across the whole inventory, whatever the item type, whereas owned below
    // counts by type and UID together.
    std::set<std::string> uids;
    std::map<std::pair<std::string, std::string>, int> owned;
    for (auto& e : Inventory->WithCost) {
        if (!e || !e->Data) {
            Fault("the new player's inventory has an empty entry");
            continue;
        }
        auto& item = *e->Data;
        std::string name = item.Type + " " + item.UID;
        if (item.Type.empty() || item.UID.empty())
            Fault(fmt::format("the new player's inventory: {} needs a type and a UID", name));
        if (!uids.insert(item.UID).second)
            Fault(fmt::format("the new player's inventory: UID {} appears twice", item.UID));
        if (item.Amount <= 0) Fault(fmt::format("the new player's inventory: {} has amount {}", name, item.Amount));
        // Only types that name a part kind are looked up in the catalogue; other items, and TBA,
        // pass without a lookup.
        auto kind = ParseEType(item.Type);
        if (kind && *kind != EType::TBA && (!Catalogue || !Catalogue->Get(*kind, item.UID)))
            Fault(fmt::format("the new player's inventory: {} is not in the part catalogue", name));
        // Amounts under the same type and UID add up, even when the repeat was reported above: 2
        // and 1 count as 3.
        owned[{item.Type, item.UID}] += item.Amount;
    }
    // Without a starting car there is nothing to compare, and that is not reported as a fault.
    if (!NewUserCar || !NewUserCar->PartsShort) return;
    std::map<std::pair<std::string, std::string>, int> used;
    // The key uses ToString of the kind, so an inventory entry counts towards the car only if its
    // Type is spelled exactly that way.
    for (auto& s : *NewUserCar->PartsShort)
        if (s) used[{ToString(s->MyType), s->UID}]++;
    // Every part the player owns, equipped or not, is counted in the inventory.
    for (auto& [key, n] : used)
        if (owned[key] < n)
            Fault(fmt::format("the new player's car uses {} {} {} but the inventory holds {}", n, key.first, key.second,
                              owned[key]));
}

// Only the number of colours is checked, not their values or order.
void ContentCheck::CheckRarityColors(const std::vector<Engine::Color>& Colors) {
    if (Colors.size() != 6)
        Fault(fmt::format("there are {} rarity colours; there must be six, NONE to LEGENDARY", Colors.size()));
}

}  // namespace Kordan
