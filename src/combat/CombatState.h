// CombatState: the running combat — its two cars (index 0 the player's, 1 the enemy's, in
// the order they were loaded), whether the player chose to leave, and whether the player's
// car drives by itself.
#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace Kordan {

class Car;

class CombatState {
public:
    std::vector<Engine::Ref<Car>> Cars;
    bool bLeaveFlag = false;
    bool bAutoMoveFlag = true;

    // Appends the car; the same car twice logs "Car is already here!" and is ignored.
    void AddCar(Car* NewCar);
    // The car at that index, or nullptr.
    Car* GetCar(int Index) const;
    // Every car's BeginPlay.
    void BeginPlay();
    // Every car stops driving.
    void StopCars();
    // Every car's simulation off.
    void EndPlay();
};

}  // namespace Kordan
