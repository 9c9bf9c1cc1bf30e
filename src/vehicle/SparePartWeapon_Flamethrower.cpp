/*
 * Stores the damage stat when play begins and hands it to the igniter at each switch-on, before
 * the ticking starts.
 */
#include "vehicle/SparePartWeapon_Flamethrower.h"

namespace Kordan {

void SparePartWeapon_Flamethrower::BeginPlay() {
    // Without a record DamageAmount keeps its value, 0 by default.
    if (MyPart) DamageAmount = MyPart->GetDamage();
    SparePartBase::BeginPlay();
}

void SparePartWeapon_Flamethrower::ToggleSimulation(bool bOn) {
    SparePartBase::ToggleSimulation(bOn);
    auto* igniter = ToggleDamageComp.Get();
    if (!igniter) return;
    if (!bOn) {
        igniter->ToggleTickCoroutine(false);
        return;
    }
    igniter->DamageAmount = DamageAmount;
    igniter->ToggleTickCoroutine(true, igniter->InitialDelay);
}

}  // namespace Kordan
