// SparePartCharacter: the pilot, the car's part of type PILOT. It dies like any part (the car
// treats that as its own destruction) and shows its mood through its animator's triggers:
// "Courage" now and then while most of the car stands, "Sad" once half of it is gone.
//
// The mood routine runs while the pilot is simulated: switching the simulation on starts it
// (unless it still runs from before a short pause); it ends by itself at its first look
// after the simulation went off.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Routine.h"
#include "vehicle/SparePartBase.h"

namespace Kordan {

class SparePartCharacter : public SparePartBase {
public:
    Engine::Ref<Engine::Animator> MyAnimCTR;
    float SwitchAnimTimestepInSec = 2;
    Engine::RoutineHandle SwitchAnimStateCoroutineHandle;
    // The pause between two moods, taken from SwitchAnimTimestepInSec at BeginPlay.
    float SwitAnimDelay = 2;
    bool bSimulated = false;

    void BeginPlay() override;
    void ToggleSimulation(bool bOn) override;
    void MyHealth_EventOnHealthChange(Health* HComp) override;

    // While simulated: SelectAnimation, then wait SwitAnimDelay; ends when it finds the
    // simulation off.
    Engine::Routine SwitchStateCoroutine();
    // R = live parts / parts after assembly: above 0.5 "Courage" with chance 6 in 11
    // (a draw of 5..10 from 0..10), otherwise "Sad".
    void SelectAnimation();
};

}  // namespace Kordan
