/*
 * Each tick writes the weapon's damage onto the flame and then activates it; BeginPlay starts the
 * ticking and EndPlay stops it.
 */
#include "vehicle/ToggleDamage_Flamethrower.h"

#include "engine/core/Log.h"
#include "vehicle/Damage.h"

namespace Kordan {

void ToggleDamage_Flamethrower::SpawnProjectile() {
    auto* flame = ToggleMe.Get();
    if (!flame) return;
    auto* d = flame->GetComponent<Damage>();
    if (!d) {
        Engine::Log::Error("Unable to get Damage component!", gameObject());
        return;
    }
    // Written before activation, so the flame's first contact already uses this amount.
    d->Amount = DamageAmount;
    flame->SetActive(true);
}

void ToggleDamage_Flamethrower::BeginPlay(int ProjectileDamage) {
    DamageAmount = ProjectileDamage;
    ToggleTickCoroutine(true, InitialDelay);
}

void ToggleDamage_Flamethrower::EndPlay() { ToggleTickCoroutine(false); }

}  // namespace Kordan
