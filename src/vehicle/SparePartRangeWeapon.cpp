/*
 * Starts and stops the gun's ticking together with the part's simulation, refreshing its damage
 * before each start.
 */
#include "vehicle/SparePartRangeWeapon.h"

namespace Kordan {

void SparePartRangeWeapon::ToggleSimulation(bool bOn) {
    SparePartBase::ToggleSimulation(bOn);
    if (!SPComp) SPComp = GetComponent<SpawnProjectiles>();
    auto* sp = SPComp.Get();
    if (!sp) return;
    if (!bOn) {
        sp->ToggleTickCoroutine(false);
        return;
    }
    // Without a record, the damage already set on the component stands.
    sp->DamageAmount = MyPart ? MyPart->GetDamage() : sp->DamageAmount;
    sp->ToggleTickCoroutine(true, sp->InitialDelay);
}

}  // namespace Kordan
