/*
 * Passes one multiplier to the car as play begins; a missing record counts as 0 and so ends in the
 * error branch.
 */
#include "vehicle/SparePartEngine.h"

#include "engine/core/Log.h"
#include "vehicle/Car.h"

namespace Kordan {

void SparePartEngine::BeginPlay() {
    SparePartBase::BeginPlay();
    float mf = MyPart ? MyPart->GetMotorSpeedMF() / 100.f : 0.f;
    if (MyCar && MyPart && mf > 0)
        MyCar->MotorBaseSpeedMF(mf);
    else
        Engine::Log::Error("SOMething wrong with engine! ", gameObject());
}

}  // namespace Kordan
