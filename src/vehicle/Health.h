// Health: the hit points of one part, on the part's root object. Health is not clamped: it
// may fall below zero and nothing holds it under MaxHealth. At zero or below it stops
// changing and its change event stops firing.
#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Kordan {

class Damage;
class FlashHit;

class Health : public Engine::Component {
public:
    // Raised on every change, and by BeginPlay; listeners: the part and its health bar.
    Engine::Event<Health*> EventOnHealthChange;
    // Flashes the part on every hit; may be absent.
    Engine::Ref<FlashHit> FlashHitComp;
    std::int32_t MaxHealth = 100;
    std::int32_t CurrentHealth = 0;

    // MaxHealth and CurrentHealth become SetHealth; raises the change event.
    void BeginPlay(int SetHealth);
    // Above 0: loses DComp's Amount and raises the change event. Flashes in any case.
    void OnDamage(Damage* DComp);
    // Above 0: adds DelatHP and raises the change event.
    void DeltaHealth(int DelatHP);

    void Awake() override;
};

}  // namespace Kordan
