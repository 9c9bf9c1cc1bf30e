// SparePartWeapon: a melee weapon. Its damage body (DComp, on the weapon's collider) hurts
// by collisions, once per contact, with the record's damage stat.
#pragma once
#include "vehicle/Damage.h"
#include "vehicle/SparePartBase.h"

namespace Kordan {

class SparePartWeapon : public SparePartBase {
public:
    Engine::Ref<Damage> DComp;
    Engine::Ref<Engine::Rigidbody2D> WeaponRB;

    // DComp's Amount = the damage stat, then the base behaviour.
    void BeginPlay() override;
    // The base behaviour, then WeaponRB too.
    void ToggleSimulation(bool bOn) override;
};

}  // namespace Kordan
