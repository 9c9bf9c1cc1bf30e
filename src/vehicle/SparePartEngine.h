// SparePartEngine: a part that speeds up the car's wheels by its motor speed multiplier
// stat, a whole percentage (150 makes them 1.5 times as fast).
#pragma once
#include "vehicle/SparePartBase.h"

namespace Kordan {

class SparePartEngine : public SparePartBase {
public:
    // The base behaviour, then Car::MotorBaseSpeedMF(stat / 100); without a car, a record or
    // a positive stat it logs "SOMething wrong with engine! " and the wheels keep their speed.
    void BeginPlay() override;
};

}  // namespace Kordan
