// SparePartWeapon_Flamethrower: a flamethrower. Its igniter (ToggleDamageComp) lights the
// flame while the part is simulated; each switch-on waits the initial delay again.
#pragma once
#include <cstdint>

#include "vehicle/SparePartBase.h"
#include "vehicle/ToggleDamage_Flamethrower.h"

namespace Kordan {

class SparePartWeapon_Flamethrower : public SparePartBase {
public:
    Engine::Ref<ToggleDamage_Flamethrower> ToggleDamageComp;
    std::int32_t DamageAmount = 0;

    // DamageAmount = the damage stat, then the base behaviour.
    void BeginPlay() override;
    void ToggleSimulation(bool bOn) override;
};

}  // namespace Kordan
