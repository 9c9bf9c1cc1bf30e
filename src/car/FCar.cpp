#include "car/FCar.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Kordan {
using EType = FSparePart::EType;
using ESide = FSparePart::ESide;

namespace {
constexpr ESide kSides[] = {ESide::LEFT, ESide::TOP, ESide::RIGHT, ESide::BOTTOM};

bool Contains(const std::vector<ESide>& v, ESide s) { return std::find(v.begin(), v.end(), s) != v.end(); }
}  // namespace

FCar::FCar(const FCar& Other) : UID(Other.UID) {
    if (!Other.Parts) return;
    Parts.emplace();
    for (auto& p : *Other.Parts)
        if (p) AddPart(std::make_shared<FSparePart>(*p));
}

FCar& FCar::operator=(const FCar& Other) {
    if (this != &Other) {
        FCar copy(Other);
        *this = std::move(copy);
    }
    return *this;
}

std::shared_ptr<FCar> FCar::Copy(const std::shared_ptr<FCar>& Other) {
    return Other ? std::make_shared<FCar>(*Other) : std::make_shared<FCar>();
}

void FCar::InitGrid() {
    if (!Parts) return;
    Grid.reset();
    // A record that cannot take its cell (outside the grid, or a cell claimed by an earlier
    // record) would be a part of the car that the grid never shows; it is dropped.
    std::erase_if(*Parts, [this](const SparePartPtr& p) { return !AddToGrid(p); });
}

bool FCar::IsValidSlotCoords(Vec2Int Slot) {
    return Slot.x >= 0 && Slot.x < GridWidth && Slot.y >= 0 && Slot.y < GridHeight;
}

SparePartPtr FCar::GetPart(Vec2Int Slot) const {
    if (!Grid || !IsValidSlotCoords(Slot)) return nullptr;
    return (*Grid)[Slot.x][Slot.y];
}

bool FCar::AddToGrid(const SparePartPtr& Part) {
    if (!Part) return false;
    if (!Grid) Grid.emplace();
    if (!IsValidSlotCoords(Part->Slot)) return false;
    auto& cell = (*Grid)[Part->Slot.x][Part->Slot.y];
    if (cell) return false;
    cell = Part;
    return true;
}

bool FCar::AddPart(const SparePartPtr& Part) {
    if (!Parts) Parts.emplace();
    if (!AddToGrid(Part)) return false;
    Parts->push_back(Part);
    return true;
}

SparePartPtr FCar::RemoveFromGrid(Vec2Int Slot) {
    if (!Grid || !IsValidSlotCoords(Slot)) return nullptr;
    auto& cell = (*Grid)[Slot.x][Slot.y];
    if (!cell) {
        Engine::Log::Error("Can't remove part -> empty cell...");
        return nullptr;
    }
    SparePartPtr out = std::move(cell);
    cell.reset();
    return out;
}

SparePartPtr FCar::RemovePart(Vec2Int Slot) {
    if (!Parts) return nullptr;
    SparePartPtr removed = RemoveFromGrid(Slot);
    if (removed) {
        auto it = std::find(Parts->begin(), Parts->end(), removed);
        if (it != Parts->end()) Parts->erase(it);
    }
    return removed;
}

SparePartPtr FCar::RemovePart(const SparePartPtr& Part) { return Part ? RemovePart(Part->Slot) : nullptr; }

bool FCar::IsValid() const { return !UID.empty() && Parts && !Parts->empty(); }

Vec2Int FCar::GetCoordsDeltaForSide(ESide Side) {
    switch (Side) {
        case ESide::LEFT:
            return {-1, 0};
        case ESide::TOP:
            return {0, 1};
        case ESide::RIGHT:
            return {1, 0};
        case ESide::BOTTOM:
            return {0, -1};
        default:
            return {0, 0};
    }
}

SparePartPtr FCar::GetNeighbor(Vec2Int Slot, ESide Side) const {
    if (Side == ESide::ALL) {
        Engine::Log::Error("Unable to get ALL Side Neghbor! User GetNeighbors instead for retrieving all Neighbors.");
        return nullptr;
    }
    if (!IsValidSlotCoords(Slot)) return nullptr;
    Vec2Int n = Slot + GetCoordsDeltaForSide(Side);
    if (!IsValidSlotCoords(n)) return nullptr;
    return GetPart(n);
}

void FCar::AddNeighbor(Vec2Int Slot, ESide Side, SparePartList& Neighbors) const {
    if (auto n = GetNeighbor(Slot, Side)) Neighbors.push_back(std::move(n));
}

SparePartList FCar::GetNeighbors(Vec2Int Slot) const {
    SparePartList out;
    if (!IsValidSlotCoords(Slot)) return out;
    for (ESide s : kSides) AddNeighbor(Slot, s, out);
    return out;
}

SparePartList FCar::GetNeighbors(const SparePartPtr& Part) const {
    return Part ? GetNeighbors(Part->Slot) : SparePartList{};
}

bool FCar::NeighborHasConnectionSlotAvailable(Vec2Int Slot, ESide Side) const {
    auto n = GetNeighbor(Slot, Side);
    if (!n) return false;
    auto sides = n->AdjustedConnectionSides();
    if (!sides || sides->empty()) return false;
    if (Contains(*sides, ESide::ALL)) return true;
    return Contains(*sides, OppositeSide(Side));
}

bool FCar::IsConnected(Vec2Int Slot, float& RequiredRotationToConnect) const {
    RequiredRotationToConnect = -1;
    auto part = GetPart(Slot);
    if (!part) return false;
    auto own = part->AdjustedConnectionSides();
    std::vector<float> candidates;
    bool connected = false;
    for (ESide s : kSides) {
        if (!NeighborHasConnectionSlotAvailable(Slot, s)) continue;
        RequiredRotationToConnect = part->GetRotationToConnectTo(s);
        candidates.push_back(RequiredRotationToConnect);
        // A part that connects on every side is linked to any neighbour that offers one back.
        if (own && (Contains(*own, s) || Contains(*own, ESide::ALL))) connected = true;
    }
    if (connected) return true;
    if (!candidates.empty())
        RequiredRotationToConnect =
            candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    return false;
}

SparePartPtr FCar::GetPilot() const {
    if (!Parts) return nullptr;
    for (auto& p : *Parts)
        if (p && p->MyType == EType::PILOT) return p;
    return nullptr;
}

bool FCar::IsPartConnectedToThePilot(Vec2Int Slot) const {
    auto part = GetPart(Slot);
    if (!part) {
        Engine::Log::Error(fmt::format("Don't have part in slot for checking connection! {}", Slot.ToString()));
        return false;
    }
    if (part->MyType == EType::PILOT) return true;
    auto pilot = GetPilot();
    if (!pilot) {
        Engine::Log::Error("Unable to Find pilot part!");
        return false;
    }
    std::vector<Vec2Int> checked;
    return RecursiveSearchConnectedPart(pilot->Slot, Slot, checked);
}

bool FCar::RecursiveSearchConnectedPart(Vec2Int Slot, Vec2Int CheckingMe, std::vector<Vec2Int>& CheckedSlots) const {
    CheckedSlots.push_back(Slot);
    if (Slot == CheckingMe) return true;
    auto part = GetPart(Slot);
    if (!part) return false;
    auto sides = part->AdjustedConnectionSides();
    if (!sides) return false;
    std::vector<ESide> order =
        Contains(*sides, ESide::ALL) ? std::vector<ESide>(std::begin(kSides), std::end(kSides)) : *sides;
    for (ESide s : order) {
        if (s == ESide::ALL || !NeighborHasConnectionSlotAvailable(Slot, s)) continue;
        auto n = GetNeighbor(Slot, s);
        if (std::find(CheckedSlots.begin(), CheckedSlots.end(), n->Slot) != CheckedSlots.end()) continue;
        if (RecursiveSearchConnectedPart(n->Slot, CheckingMe, CheckedSlots)) return true;
    }
    return false;
}

void FCar::RemoveAllDisconnectedParts() {
    if (!Parts) return;
    SparePartList disconnected;
    for (auto& p : *Parts)
        if (p && !IsPartConnectedToThePilot(p->Slot)) disconnected.push_back(p);
    for (auto& p : disconnected) RemovePart(p->Slot);
}

void to_json(Engine::Json& j, const FCar& c) {
    j = Engine::Json::object();
    j["UID"] = c.UID;
    j["Parts"] = c.Parts;
}

void json_write(Engine::JsonWriter& w, const FCar& c) {
    w.BeginObject();
    w.Field("UID", c.UID);
    w.Field("Parts", c.Parts);
    w.EndObject();
}

void from_json(const Engine::Json& j, FCar& c) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for FCar", &j);
    Engine::JsonReadField(j, "UID", c.UID);
    Engine::JsonReadField(j, "Parts", c.Parts);
    if (c.Parts) std::erase(*c.Parts, nullptr);
}

}  // namespace Kordan
