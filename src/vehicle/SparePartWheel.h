// SparePartWheel: a part that drives through a motorised wheel joint (WJoint, set in the
// template with its maximum torque). Its speed is BaseSpeed x MotorSpeedMF, in degrees per
// second, positive rolling the car forwards towards +X (clockwise); the joint's own motor
// counts counter-clockwise, so it is given the opposite sign.
#pragma once
#include "engine/EngineFwd.h"
#include "vehicle/SparePartBase.h"

namespace Kordan {

class SparePartWheel : public SparePartBase {
public:
    Engine::Ref<Engine::WheelJoint2D> WJoint;
    float MotorSpeedMF = 1;
    float BaseSpeed = 0;

    // BaseSpeed from the record's motor speed stat (times the engines already begun), then
    // the base behaviour.
    void BeginPlay() override;
    // The base behaviour, then also the body that carries the joint.
    void ToggleSimulation(bool bOn) override;

    // The joint's motor runs at MotorSpeed(); its maximum torque is kept.
    void UpdateMotorSpeed();
    void AddMotorBaseSpeed(float MFCoef);
    // -1 for LEFT, +1 for any other side.
    void SetMoveDirection(ESide MoveSide);
    // Replaces MotorSpeedMF (it does not add).
    void AddMotorSpeedMF(float SpeedMF);
    // BaseSpeed x MotorSpeedMF, degrees per second, positive forwards (towards +X).
    float MotorSpeed() const { return BaseSpeed * MotorSpeedMF; }
};

}  // namespace Kordan
