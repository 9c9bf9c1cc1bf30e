// Car: the physical, simulated form of a car record in combat. It loads every part of the
// record from its template address (one after another), lays them out on the car's own grid
// (one cell = one unit of the car's local space), welds linked neighbours together, and then
// starts, drives, colours, pauses, destroys and blows up the whole set as one. The
// destruction of its pilot part is reported as the destruction of the car.
//
// Calling order in a combat: Construct (a routine; await it), SetColor, mirroring and
// placing (InitialPositionAdjustment), BeginPlay, then ToggleSimulation and DirectionMF as
// the combat pauses, starts and steers, and Explode once EventOnCarDestroyed was raised.
//
// Choices of this game:
// - Every engine multiplies the speed of every wheel of the car, whatever the order of the
//   parts: wheels begun before an engine are multiplied by it at once, wheels begun after it
//   start from their stat times every multiplier applied so far (EngineSpeedMF).
// - The car's objects are put on its collision layer as they load (VehicleLayers): the
//   player's car 0 and the enemy's car 1 touch each other and the arena, never themselves.
//   A car sets up the layer matrix and the solver iterations it needs when it wakes
//   (VehiclePhysics).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "car/FCar.h"
#include "car/FSparePart.h"
#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Kordan {

class CarShadow;
class SparePartBase;

class Car : public Engine::Component {
public:
    using ESide = FSparePart::ESide;
    // The car template: the Car with its shadow.
    static constexpr const char* PrefabAddress = "Assets/_Kordan/Prefabs/Combat/Car.prefab";

    // Raised when the car's pilot part is destroyed (before the part leaves ActiveParts).
    Engine::Event<Car*> EventOnCarDestroyed;
    // 0 for the player's car, 1 for the enemy's; set by Construct.
    std::int32_t ID = 0;
    // [X][Y]: the part whose record slot is (X, Y); absent until a grid is sized.
    std::optional<std::vector<std::vector<Engine::Ref<SparePartBase>>>> CarPartsGrid;
    // The live parts in load order (the record's order); absent until the first part.
    std::optional<std::vector<Engine::Ref<SparePartBase>>> ActiveParts;
    // x: live parts; y: parts right after assembly.
    Engine::Vec2 CurrentMaxPartsAmount;
    // The pilot part's object.
    Engine::Ref<Engine::GameObject> PILOT_TRANSFORM;
    // The centre last computed by InitialPositionAdjustment.
    Engine::Vec2 CENTER;
    Engine::Ref<CarShadow> MyShadow;
    // Product of every engine multiplier applied so far (1 without engines).
    float EngineSpeedMF = 1;
    // The wheels' multiplier for driving forwards, as SetMoveDirection last set it.
    float WheelsForwardMF = 1;

    // The car's world position minus the centre of its parts (also stored in CENTER): place
    // the car at a marker plus this, and the parts' centre lands on the marker.
    Engine::Vec2 InitialPositionAdjustment();

    // Sizes the grid, loads every part in order, welds neighbours, counts the parts.
    Engine::Routine Construct(CarPtr CarData, int Index);
    // Loads and places one part; a template that fails to load leaves the car without it.
    Engine::Routine LoadSparePartPrefab(SparePartPtr Part);
    void InitPartsGridDimentions(const SparePartList& Parts);
    // "Something went wrong here!" when the cell is taken; the cell keeps its part.
    void AddPartToTheGrid(SparePartBase* NewPart);
    // Adds to or removes from ActiveParts with the destroy-event subscription; logs
    // "Already contains part in active!" or "Unable to remove part!".
    void ToggleActivePart(SparePartBase* SPB, bool bAdd);
    SparePartBase* GetPart(int X, int Y) const;
    // The linked neighbours, in the order LEFT, TOP, RIGHT, BOTTOM; nothing for no part.
    std::optional<std::vector<SparePartBase*>> GetPartNeighbors(SparePartBase* Part) const;
    int GridWidth() const;
    int GridHeight() const;

    // Starts every part, points the wheels at the opponent, places the shadow, simulates.
    void BeginPlay();
    void EndPlay();
    void ToggleSimulation(bool bOn);
    // Every wheel forwards (+1) or, for LEFT, backwards (-1); force parts are left alone.
    void SetMoveDirection(ESide MoveSide);
    // Every wheel's base speed times MF (engines).
    void MotorBaseSpeedMF(float MF);
    // Every wheel's driving multiplier and every force part's force: +1, 0 or -1.
    void DirectionMF(float MF);
    // Drives towards the opponent (+1), stops (0) or backs away (-1) whichever way the car
    // faces: the wheels by MF in the sense SetMoveDirection gave them, force parts by MF (their
    // force is already turned round on a mirrored car). For the player's car, DirectionMF.
    void Drive(float MF);
    void SetColor(Engine::Color Color);
    void ToggleUI(bool bShow);
    // Mean world position of the live parts (undefined for none).
    Engine::Vec2 GetCenter() const;
    // Destroys every live part; the pilot among them raises EventOnCarDestroyed.
    void DestroyCar();
    void DestroyCarRoutine();
    // Breaks every weld and throws every body upwards (within 30 degrees) with the same
    // speed change, ExplodeForce metres per second.
    void Explode(float ExplodeForce);
    void SPB_EventOnPartDestroy(SparePartBase* Part);

    // The live parts that still exist, in order.
    std::vector<SparePartBase*> LiveParts() const;
    // Whether one still exists, asked every frame of a fight without listing them.
    bool HasLiveParts() const;

    void Awake() override;

private:
    // The last steps of loading a part: inactive, under the car, constructed, on the grid,
    // in ActiveParts.
    void PlaceLoadedPart(const SparePartPtr& Part, const Engine::AssetRequest<Engine::InstanceResult>& Request);
};

}  // namespace Kordan
