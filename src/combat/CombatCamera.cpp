/*
 * Adds the cars' pilots to the target group, then raises the fight view's priority above the start
 * view's; unset cars, pilots and cameras are skipped.
 */
#include "combat/CombatCamera.h"

#include "vehicle/Car.h"

namespace Kordan {

void CombatCamera::BeginPlay(const std::vector<Engine::Ref<Car>>& TrackMe) {
    for (auto& c : TrackMe)
        if (auto* car = c.Get()) Track(car->PILOT_TRANSFORM.Get(), DefaultTrackRadius);
    if (auto* cam = StartVCam.Get()) cam->priority = 0;
    if (auto* cam = CombatVCam.Get()) cam->priority = 10;
}

void CombatCamera::Track(Engine::GameObject* T, float Radius) {
    if (!T || !TGroup) return;
    TGroup->AddMember(T, 0.5f, Radius);
}

}  // namespace Kordan
