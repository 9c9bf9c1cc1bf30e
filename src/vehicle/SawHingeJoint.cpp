/*
 * Reads the motor speed back from the joint and gives it the mirror's sign; a scale of 0 counts as
 * unmirrored.
 */
#include "vehicle/SawHingeJoint.h"
#include "engine/physics/Joint2D.h"

namespace Kordan {

void SawHingeJoint::OnEnable() {
    auto* j = MyJoint.Get();
    if (!j) return;
    float sign = gameObject()->LossyScale().x >= 0 ? 1.f : -1.f;
    j->SetMotorSpeed(j->Motor().motorSpeed * sign);
}

}  // namespace Kordan
