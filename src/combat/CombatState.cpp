/*
 * Keeps the combat's cars in loading order and passes start, stop and freeze on to each of them.
 * It holds Refs, so a destroyed car keeps its place and is skipped, and the other car's index does
 * not shift.
 */
#include "combat/CombatState.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "vehicle/Car.h"

namespace Kordan {

void CombatState::AddCar(Car* NewCar) {
    if (!NewCar) return;
    if (std::any_of(Cars.begin(), Cars.end(), [NewCar](const Engine::Ref<Car>& c) { return c.Get() == NewCar; })) {
        Engine::Log::Error("Car is already here!", NewCar->gameObject());
        return;
    }
    Cars.emplace_back(NewCar);
}

Car* CombatState::GetCar(int Index) const {
    // A bad index and a car that no longer exists both give nullptr, so callers need one check.
    if (Index < 0 || Index >= static_cast<int>(Cars.size())) return nullptr;
    return Cars[static_cast<std::size_t>(Index)].Get();
}

void CombatState::BeginPlay() {
    for (auto& c : Cars)
        if (auto* car = c.Get()) car->BeginPlay();
}

void CombatState::StopCars() {
    for (auto& c : Cars)
        if (auto* car = c.Get()) car->DirectionMF(0);
}

void CombatState::EndPlay() {
    for (auto& c : Cars)
        if (auto* car = c.Get()) car->ToggleSimulation(false);
}

}  // namespace Kordan
