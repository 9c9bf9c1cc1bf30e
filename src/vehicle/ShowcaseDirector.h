// The showcase's director: one blueprint assembled on flat ground and driving, for designers.
#pragma once
#include <functional>
#include <string>

#include "car/FCar.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Kordan {
class Car;

// Drives the showcase: loads the configuration, assembles the car, places it on the ground,
// starts it and follows it with the camera.
class ShowcaseDirector : public Engine::Component {
public:
    std::string Blueprint;
    // Expands Blueprint afresh for every build; nullptr when no shipped list has it.
    std::function<CarPtr()> FindBlueprint;
    Engine::Ref<Car> ShownCar;
    bool bReady = false;   // the car is assembled and driving
    bool bFailed = false;  // the blueprint is unknown or did not assemble
    float DriveMF = 1;

    // Builds the car again from scratch.
    void Rebuild();
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Engine::Routine Assemble();
    Engine::RoutineHandle assembling_;
};

}  // namespace Kordan
