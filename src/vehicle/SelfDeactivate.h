// SelfDeactivate: an effect object (a muzzle flash, a flame) that puts itself out Delay
// seconds of game time after each activation.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Kordan {

class SelfDeactivate : public Engine::Component {
public:
    float Delay = 0.5f;

    void OnEnable() override;

private:
    Engine::Routine Run();
};

}  // namespace Kordan
