// ToggleDamage_Flamethrower: a flamethrower's igniter. While ticking it lights the flame
// object (ToggleMe, which carries a trigger Damage and puts itself out after its effect)
// every TickDeltaTimeInSec seconds after InitialDelay, with the weapon's damage.
#pragma once
#include <cstdint>

#include "core/WithTickingCoroutine.h"

namespace Kordan {

class ToggleDamage_Flamethrower : public Plumora::WithTickingCoroutine {
public:
    Engine::Ref<Engine::GameObject> ToggleMe;
    float InitialDelay = 1;
    std::int32_t DamageAmount = 0;

    void TickRoutine() override { SpawnProjectile(); }
    // Lights the flame once; "Unable to get Damage component!" for a flame without one.
    void SpawnProjectile();
    void BeginPlay(int ProjectileDamage);
    void EndPlay();
};

}  // namespace Kordan
