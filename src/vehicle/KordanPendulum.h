// KordanPendulum: a motorised hinge that swings its object between two angles (its local
// rotation, degrees in (-180, 180]): at the left border or below the motor turns to
// -MotorSpeed, at the right border or above to +MotorSpeed, each times the sign of the
// object's world scale X so a mirrored pendulum swings the same way in its own frame.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class KordanPendulum : public Engine::Component {
public:
    Engine::Ref<Engine::HingeJoint2D> MyHingeJoint;
    float MotorSpeed = 1;
    // x: the left border, y: the right border, degrees.
    Engine::Vec2 LeftRightAngleBorders;

    void SwitchMotorSpeed(float MF);
    // The local rotation brought into (-180, 180].
    float CurrentAngle() const;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Kordan
