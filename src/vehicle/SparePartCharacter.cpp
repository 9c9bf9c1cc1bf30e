/*
 * Adds a mood loop to a spare part. ToggleSimulation starts SwitchStateCoroutine, which picks a
 * trigger from the car's share of remaining parts and then sleeps. Switching off only clears
 * bSimulated, which the loop reads after its wait.
 */
#include "vehicle/SparePartCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "vehicle/Car.h"
#include "vehicle/VehicleConstants.h"

namespace Kordan {

void SparePartCharacter::BeginPlay() {
    SparePartBase::BeginPlay();
    SwitAnimDelay = SwitchAnimTimestepInSec;
}

void SparePartCharacter::ToggleSimulation(bool bOn) {
    SparePartBase::ToggleSimulation(bOn);
    // Set before the routine is started, because the loop ends at its first test if it finds
    // false.
    bSimulated = bOn;
    if (bOn && IsActiveAndEnabled() && !SwitchAnimStateCoroutineHandle.Running())
        SwitchAnimStateCoroutineHandle = StartRoutine(SwitchStateCoroutine());
}

void SparePartCharacter::MyHealth_EventOnHealthChange(Health* HComp) {
    SparePartBase::MyHealth_EventOnHealthChange(HComp);
}

Engine::Routine SparePartCharacter::SwitchStateCoroutine() {
    while (bSimulated) {
        SelectAnimation();
        co_await Engine::WaitSeconds(SwitAnimDelay);
    }
}

void SparePartCharacter::SelectAnimation() {
    auto* car = MyCar.Get();
    if (!car) return;
    float total = car->CurrentMaxPartsAmount.y;
    // 5 of 10 parts give 0.5, which is not above the limit and means Sad; a total of 0 gives 0
    // without dividing.
    float r = total > 0 ? car->CurrentMaxPartsAmount.x / total : 0.f;
    auto* anim = MyAnimCTR.Get();
    if (r > 0.5f) {
        if (Engine::Random::RangeInclusive(0, 10) < 5) return;
        if (anim) anim->SetTrigger(Constants::PilotMoods::Courage);
    } else if (anim) {
        anim->SetTrigger(Constants::PilotMoods::Sad);
    }
}

}  // namespace Kordan
