// SpawnProjectiles: a gun's trigger. While ticking it fires one pooled projectile every
// TickDeltaTimeInSec seconds (after InitialDelay): from the muzzle, along the muzzle's right
// axis times the spawner's world scale X (backwards on the mirrored car), spread by up to
// SpreadingAngle degrees either way, with an impulse of Force. The projectile takes the
// gun's damage and its car's shot layer, and leaves from rest.
#pragma once
#include <cstdint>
#include <string>

#include "core/WithTickingCoroutine.h"

namespace Kordan {

class SpawnProjectiles : public Plumora::WithTickingCoroutine {
public:
    Engine::Ref<Engine::GameObject> Muzzle;
    // Pool tag of the projectile.
    std::string ProjectileUID;
    // Muzzle effect, activated with each shot (it deactivates itself).
    Engine::Ref<Engine::GameObject> VFXGO;
    float InitialDelay = 1;
    float SpreadingAngle = 15;
    float Force = 0;  // N·s
    std::int32_t DamageAmount = 0;

    void TickRoutine() override { SpawnProjectile(); }
    // Fires one projectile; "Unable to get Damage component!" for a projectile without one.
    void SpawnProjectile();
    void BeginPlay(int ProjectileDamage);
    void EndPlay();
};

}  // namespace Kordan
