// KordanRelativeJoint2D: drives the relative joint on its object back and forth, for parts
// that slide (bMove: the linear offset runs 0 -> Direction x Range -> 0 per axis) or turn
// (bRotate: the angular offset swings with Range x sin(t)), t being the elapsed time
// times Speed. Works every physics step; without the joint nothing happens and no time passes.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class KordanRelativeJoint2D : public Engine::Component {
public:
    Engine::Ref<Engine::RelativeJoint2D> MyJoint;
    bool bMove = false;
    Engine::Vec2 Direction;
    bool bRotate = false;
    float Range = 0;
    float Speed = 0;
    float ElapsedTime = 0;

    // L - |Wrap(v, 2L) - L|: 0 up to L and back as v grows (0 when L is 0; mirrored for a
    // negative L, so a negative direction runs 0 -> L -> 0 as well).
    static float Bounce(float v, float L);

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace Kordan
