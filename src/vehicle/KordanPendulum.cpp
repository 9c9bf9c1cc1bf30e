/*
 * Compares the object's angle with two borders every frame and sets the motor's direction at
 * either one. Between the borders nothing is written, so the last speed stays in force.
 */
#include "vehicle/KordanPendulum.h"

#include <cmath>
#include "engine/physics/Joint2D.h"

namespace Kordan {

void KordanPendulum::Awake() { MyHingeJoint = GetComponent<Engine::HingeJoint2D>(); }

void KordanPendulum::Start() {
    if (auto* j = MyHingeJoint.Get()) j->SetMotorSpeed(MotorSpeed);
}

float KordanPendulum::CurrentAngle() const {
    // fmod keeps the sign of its operand, so both corrections are needed: 270 becomes -90 and -270
    // becomes 90.
    float a = std::fmod(gameObject()->Local().rotation, 360.f);
    if (a < 0) a += 360.f;
    if (a > 180.f) a -= 360.f;
    return a;
}

void KordanPendulum::Update() {
    float a = CurrentAngle();
    if (LeftRightAngleBorders.x >= a)
        SwitchMotorSpeed(-1);
    else if (a >= LeftRightAngleBorders.y)
        SwitchMotorSpeed(1);
}

void KordanPendulum::SwitchMotorSpeed(float MF) {
    auto* j = MyHingeJoint.Get();
    if (!j) return;
    float mirror = gameObject()->LossyScale().x >= 0 ? 1.f : -1.f;
    j->SetMotorSpeed(MotorSpeed * MF * mirror);
}

}  // namespace Kordan
