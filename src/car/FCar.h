// car/: the records of spare parts and cars (FSparePart, FSparePartShort, FCar, FCarShort,
// the grid cell Vec2Int), the conversions between them (KordanStatics), the part catalogue
// (SparePartsConfig), the blueprint lists (CarBlueprintsConfig), the enemy choice
// (CarBlueprintsProvider) and the check of the shipped car content (ContentCheck).
//
// FCar: a car as a list of parts on the 8 x 6 grid (x = 0..7 left to right, y = 0..5 bottom
// to top), with the rules of links: two adjacent parts are linked when each offers a
// connector towards the other, and a part is connected when a chain of links joins it to
// the pilot (the first PILOT of Parts).
//
// Rules:
// - Parts is the saved list, in the order the parts were added; the grid holds the same
//   records at their slots, is not saved, and is rebuilt with InitGrid after reading.
// - A car that has never had a part placed has no grid: every slot reads as invalid.
// - Copies are deep (new part records with their own grid).
// - Nothing throws; bad input answers false or nothing, some cases with a log line.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "car/FSparePart.h"

namespace Kordan {

class FCar {
public:
    static constexpr int GridWidth = 8;
    static constexpr int GridHeight = 6;
    using ESide = FSparePart::ESide;

    std::string UID;
    std::optional<SparePartList> Parts;

    FCar() = default;
    // Deep copy: the UID, and a copy of every part added in order (so the copy has its own grid).
    FCar(const FCar& Other);
    FCar& operator=(const FCar& Other);
    FCar(FCar&&) noexcept = default;
    FCar& operator=(FCar&&) noexcept = default;
    // A deep copy of Other; a car without UID and parts when there is none.
    static std::shared_ptr<FCar> Copy(const std::shared_ptr<FCar>& Other);

    // Rebuilds the grid from Parts. A record outside the grid or on a cell an earlier record
    // took is dropped from Parts.
    void InitGrid();
    std::optional<SparePartList>& GetParts() { return Parts; }
    const std::optional<SparePartList>& GetParts() const { return Parts; }
    // The part in the cell; nullptr for an empty or invalid cell or a car without grid.
    SparePartPtr GetPart(Vec2Int Slot) const;
    // Puts the part on the grid at its Slot and appends it to Parts; false (and nothing
    // changes) for no part, an invalid slot or an occupied cell.
    bool AddPart(const SparePartPtr& Part);
    // Takes the part at the (part's) slot out of the grid and out of Parts.
    SparePartPtr RemovePart(const SparePartPtr& Part);
    SparePartPtr RemovePart(Vec2Int Slot);
    // UID not empty and at least one part.
    bool IsValid() const;
    static bool IsValidSlotCoords(Vec2Int Slot);

    // Grid-only placement and removal.
    bool AddToGrid(const SparePartPtr& Part);
    // nullptr for an invalid slot; an empty cell logs "Can't remove part -> empty cell...".
    SparePartPtr RemoveFromGrid(Vec2Int Slot);

    static Vec2Int GetCoordsDeltaForSide(ESide Side);
    // The part in the adjacent cell; side ALL logs its error and answers nullptr.
    SparePartPtr GetNeighbor(Vec2Int Slot, ESide Side) const;
    // Parts of the adjacent cells in the order LEFT, TOP, RIGHT, BOTTOM; empty for none.
    SparePartList GetNeighbors(Vec2Int Slot) const;
    SparePartList GetNeighbors(const SparePartPtr& Part) const;
    void AddNeighbor(Vec2Int Slot, ESide Side, SparePartList& Neighbors) const;
    // Whether the neighbour on Side offers a connector back towards Slot.
    bool NeighborHasConnectionSlotAvailable(Vec2Int Slot, ESide Side) const;

    // Whether the part at Slot is linked to a neighbour. When it is not, RequiredRotationToConnect
    // is a rotation (chosen at random among the candidates) that would link it, or -1.
    bool IsConnected(Vec2Int Slot, float& RequiredRotationToConnect) const;
    // Whether a chain of links joins the part at Slot to the pilot.
    bool IsPartConnectedToThePilot(Vec2Int Slot) const;
    // IsPartConnectedToThePilot for each entry of Parts, in order (false for an empty entry),
    // from one search of the grid.
    std::vector<bool> ArePartsConnectedToThePilot() const;
    // Removes every part not connected to the pilot (all of them when there is no pilot).
    void RemoveAllDisconnectedParts();

    // The first PILOT of Parts, or nullptr.
    SparePartPtr GetPilot() const;

private:
    // Cells by x * GridHeight + y.
    using CellFlags = std::array<bool, GridWidth * GridHeight>;
    // The cells a chain of links joins to the pilot's cell (that one included); none
    // without a pilot on the grid.
    CellFlags CellsLinkedToThePilot() const;
    // IsPartConnectedToThePilot, searching the grid only on the first call that needs it.
    bool IsPartConnectedToThePilot(Vec2Int Slot, std::optional<CellFlags>& Linked) const;
    using GridCells = std::array<std::array<SparePartPtr, GridHeight>, GridWidth>;
    std::optional<GridCells> Grid;
};

using CarPtr = std::shared_ptr<FCar>;

// {"UID", "Parts"}; the grid is not written.
void to_json(Engine::Json& j, const FCar& c);
void json_write(Engine::JsonWriter& w, const FCar& c);
void from_json(const Engine::Json& j, FCar& c);

}  // namespace Kordan
