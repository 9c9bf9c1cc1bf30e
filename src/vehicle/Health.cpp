/*
 * Keeps the hit points and reports their changes through EventOnHealthChange. With 5 points left,
 * a hit of 10 leaves -5; a later hit only flashes.
 */
#include "vehicle/Health.h"

#include "vehicle/Damage.h"
#include "vehicle/FlashHit.h"

namespace Kordan {

void Health::Awake() { CurrentHealth = MaxHealth; }

void Health::BeginPlay(int SetHealth) {
    MaxHealth = CurrentHealth = SetHealth;
    EventOnHealthChange.Invoke(this);
}

void Health::DeltaHealth(int DelatHP) {
    if (CurrentHealth <= 0) return;
    CurrentHealth += DelatHP;
    EventOnHealthChange.Invoke(this);
}

void Health::OnDamage(Damage* DComp) {
    if (!DComp) return;
    // A listener may destroy this component during the event, so self is tested before
    // FlashHitComp is read.
    Engine::Ref<Health> self(this);
    if (CurrentHealth > 0) {
        CurrentHealth -= DComp->Amount;
        EventOnHealthChange.Invoke(this);
    }
    if (self && FlashHitComp) FlashHitComp->Flash();
}

}  // namespace Kordan
