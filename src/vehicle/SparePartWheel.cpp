/*
 * Drives the joint's motor from two factors: a base speed set by the record and the engines, and a
 * multiplier set by driving. Each method that changes either one ends by pushing the new product
 * to the joint.
 */
#include "vehicle/SparePartWheel.h"

#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "vehicle/Car.h"

namespace Kordan {

void SparePartWheel::BeginPlay() {
    BaseSpeed = MyPart ? static_cast<float>(MyPart->GetMotorSpeed()) : 0.f;
    // Engines reach every wheel, also those that begin after them.
    if (MyCar) BaseSpeed *= MyCar->EngineSpeedMF;
    // A stat of 400 with engines at 1.5 gives a base of 600, so at a multiplier of 1 the joint
    // receives -600.
    UpdateMotorSpeed();
    SparePartBase::BeginPlay();
}

void SparePartWheel::ToggleSimulation(bool bOn) {
    SparePartBase::ToggleSimulation(bOn);
    if (auto* joint = WJoint.Get())
        if (auto* body = joint->AttachedRigidbody()) body->SetSimulated(bOn);
}

void SparePartWheel::UpdateMotorSpeed() {
    if (auto* joint = WJoint.Get()) joint->SetMotorSpeed(-MotorSpeed());
}

void SparePartWheel::AddMotorBaseSpeed(float MFCoef) {
    // Compounds: two calls with 1.5 make the wheel 2.25 times as fast.
    BaseSpeed *= MFCoef;
    UpdateMotorSpeed();
}

void SparePartWheel::SetMoveDirection(ESide MoveSide) {
    // Shares MotorSpeedMF with AddMotorSpeedMF, so whichever is called last wins.
    MotorSpeedMF = MoveSide == ESide::LEFT ? -1.f : 1.f;
    UpdateMotorSpeed();
}

void SparePartWheel::AddMotorSpeedMF(float SpeedMF) {
    MotorSpeedMF = SpeedMF;
    UpdateMotorSpeed();
}

}  // namespace Kordan
