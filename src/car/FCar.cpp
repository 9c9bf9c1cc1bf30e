/*
 * Keeps a car's part list and its grid of cells in step, and works out from the grid which parts
 * hold together. AddPart and RemovePart change both stores, while AddToGrid and RemoveFromGrid
 * change the grid alone. Reading JSON fills only the list, so InitGrid has to run before neighbour
 * or link questions can find those parts. Those questions take each part's connectors as turned by
 * its rotation. One search from the pilot serves the whole list in ArePartsConnectedToThePilot, on
 * which RemoveAllDisconnectedParts relies.
 */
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
// A side's bit in a cell's connector mask (LEFT..BOTTOM are 1..4).
unsigned SideBit(ESide s) { return 1u << (static_cast<int>(s) - 1); }

bool Contains(const std::vector<ESide>& v, ESide s) { return std::find(v.begin(), v.end(), s) != v.end(); }
}  // namespace

// Placing each copy through AddPart applies the grid's rules again: if two records of the source
// list share a cell, the copy holds only the first.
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
    // Old cells must go first: AddToGrid refuses an occupied cell, so a record still on the grid
    // would be refused its own place and dropped.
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
    // Grid first: a refused part then never enters the list.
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
        // Matched by record and not by UID, since nothing here keeps UIDs unique within a car.
        auto it = std::find(Parts->begin(), Parts->end(), removed);
        if (it != Parts->end()) Parts->erase(it);
    }
    return removed;
}

// Only the slot counts: the record that leaves is the one in that cell, whichever record was
// passed.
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
        // GetNeighbor turns ALL away beforehand, as a zero step would make a part its own
        // neighbour.
        default:
            return {0, 0};
    }
}

SparePartPtr FCar::GetNeighbor(Vec2Int Slot, ESide Side) const {
    if (Side == ESide::ALL) {
        Engine::Log::Error("Unable to get ALL Side Neghbor! User GetNeighbors instead for retrieving all Neighbors.");
        return nullptr;
    }
    // The start is checked too, or RIGHT from (-1, 0) would answer the part at (0, 0).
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
        // Also overwritten for sides already linked, so the value has meaning only when the method
        // returns false.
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
    std::optional<CellFlags> linked;
    return IsPartConnectedToThePilot(Slot, linked);
}

bool FCar::IsPartConnectedToThePilot(Vec2Int Slot, std::optional<CellFlags>& Linked) const {
    auto part = GetPart(Slot);
    if (!part) {
        Engine::Log::Error(fmt::format("Don't have part in slot for checking connection! {}", Slot.ToString()));
        return false;
    }
    // Any pilot counts as connected, also a second one with no link to the first.
    if (part->MyType == EType::PILOT) return true;
    if (!GetPilot()) {
        Engine::Log::Error("Unable to Find pilot part!");
        return false;
    }
    // The search result stays in the caller's variable and holds only while the car's parts stay
    // as they are.
    if (!Linked) Linked = CellsLinkedToThePilot();
    return (*Linked)[static_cast<std::size_t>(Slot.x * GridHeight + Slot.y)];
}

std::vector<bool> FCar::ArePartsConnectedToThePilot() const {
    std::vector<bool> out;
    if (!Parts) return out;
    out.reserve(Parts->size());
    std::optional<CellFlags> linked;
    for (auto& p : *Parts) out.push_back(p && IsPartConnectedToThePilot(p->Slot, linked));
    return out;
}

FCar::CellFlags FCar::CellsLinkedToThePilot() const {
    CellFlags linked{};
    auto pilot = GetPilot();
    if (!Grid || !pilot || !IsValidSlotCoords(pilot->Slot)) return linked;
    constexpr int kCells = GridWidth * GridHeight;
    // Bit (side - 1) when the cell's part offers a connector on that side; read once per cell.
    std::array<unsigned char, kCells> offers{};
    for (int x = 0; x < GridWidth; ++x)
        for (int y = 0; y < GridHeight; ++y) {
            const auto& part = (*Grid)[x][y];
            if (!part) continue;
            auto sides = part->AdjustedConnectionSides();
            if (!sides) continue;
            unsigned char bits = 0;
            // Sides become bits 1, 2, 4 and 8, so LEFT with BOTTOM gives 9, and ALL gives 15, the
            // same as naming all four.
            for (ESide s : *sides) {
                if (s == ESide::ALL)
                    bits = 0xF;
                else if (s >= ESide::LEFT && s <= ESide::BOTTOM)
                    bits |= static_cast<unsigned char>(SideBit(s));
            }
            offers[x * GridHeight + y] = bits;
        }
    // Two neighbours are linked when each offers a connector towards the other, so the
    // linked cells are the pilot's component: each cell is visited once.
    std::array<int, kCells> pending{};
    int count = 0;
    const int start = pilot->Slot.x * GridHeight + pilot->Slot.y;
    linked[start] = true;
    pending[count++] = start;
    while (count > 0) {
        const int cell = pending[--count];
        // Undoes the cell index: slot (3, 2) is 3 * 6 + 2 = 20, and 20 gives back x = 20 / 6 = 3
        // and y = 20 % 6 = 2.
        const Vec2Int at{cell / GridHeight, cell % GridHeight};
        for (ESide s : kSides) {
            if (!(offers[cell] & SideBit(s))) continue;
            const Vec2Int n = at + GetCoordsDeltaForSide(s);
            // Checked before the index is formed: (1, -1) would give 5, which is cell (0, 5).
            if (!IsValidSlotCoords(n)) continue;
            const int next = n.x * GridHeight + n.y;
            // Going TOP from cell 20, cell 21 must offer BOTTOM, bit 8; a connector on one side
            // alone makes no link.
            if (linked[next] || !(offers[next] & SideBit(OppositeSide(s)))) continue;
            // Marked when pushed, not when taken, so no cell is pushed twice and the 48 entries of
            // pending are enough.
            linked[next] = true;
            pending[count++] = next;
        }
    }
    return linked;
}

void FCar::RemoveAllDisconnectedParts() {
    if (!Parts) return;
    // One pass is enough: the parts on a chain to the pilot are themselves connected, so removing
    // the others breaks no chain.
    const std::vector<bool> connected = ArePartsConnectedToThePilot();
    SparePartList disconnected;
    for (std::size_t i = 0; i < Parts->size(); ++i)
        if ((*Parts)[i] && !connected[i]) disconnected.push_back((*Parts)[i]);
    // Removal waits until the loop is over, because RemovePart erases from Parts and would shift
    // the indexes shared with connected.
    for (auto& p : disconnected) RemovePart(p->Slot);
}

void to_json(Engine::Json& j, const FCar& c) {
    j = Engine::Json::object();
    j["UID"] = c.UID;
    j["Parts"] = c.Parts;
}

// Streams the same two fields as to_json; a field added to one has to be added to the other and to
// from_json.
void json_write(Engine::JsonWriter& w, const FCar& c) {
    w.BeginObject();
    w.Field("UID", c.UID);
    w.Field("Parts", c.Parts);
    w.EndObject();
}

// Throws before changing the car when j is not an object. The grid is left as it was, so InitGrid
// has to follow.
void from_json(const Engine::Json& j, FCar& c) {
    if (!j.is_object()) throw Engine::Json::type_error::create(302, "expected an object for FCar", &j);
    Engine::JsonReadField(j, "UID", c.UID);
    Engine::JsonReadField(j, "Parts", c.Parts);
    if (c.Parts) std::erase(*c.Parts, nullptr);
}

}  // namespace Kordan
