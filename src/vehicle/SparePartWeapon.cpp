/*
 * Hands the damage stat to the weapon's damage component and keeps the weapon body simulated in
 * step with the part.
 */
#include "vehicle/SparePartWeapon.h"
#include "engine/physics/Rigidbody2D.h"

namespace Kordan {

void SparePartWeapon::BeginPlay() {
    if (DComp && MyPart) DComp->Amount = MyPart->GetDamage();
    SparePartBase::BeginPlay();
}

void SparePartWeapon::ToggleSimulation(bool bOn) {
    SparePartBase::ToggleSimulation(bOn);
    if (auto* rb = WeaponRB.Get()) rb->SetSimulated(bOn);
}

}  // namespace Kordan
