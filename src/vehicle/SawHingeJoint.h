// SawHingeJoint: a motorised hinge (a saw, a spinning blade) whose motor is turned round on a
// mirrored car: each time the component is enabled the motor speed is multiplied by the sign
// of the object's world scale X. Parts are enabled when they begin play, after the enemy car
// was mirrored.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class SawHingeJoint : public Engine::Component {
public:
    Engine::Ref<Engine::HingeJoint2D> MyJoint;

    void OnEnable() override;
};

}  // namespace Kordan
