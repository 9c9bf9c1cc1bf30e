/*
 * Computes the joint's offsets from accumulated fixed time alone, whatever position the body has
 * really reached.
 */
#include "vehicle/KordanRelativeJoint2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Joint2D.h"

namespace Kordan {

float KordanRelativeJoint2D::Bounce(float v, float L) {
    if (L == 0) return 0;
    if (L < 0) return -Bounce(v, -L);
    float m = 2 * L;
    // With L = 2, v = 3 stays 3 and gives 2 - 1 = 1; v = 5 wraps to 1 and gives 1 too.
    float wrapped = std::clamp(v - std::floor(v / m) * m, 0.f, m);
    return L - std::fabs(wrapped - L);
}

void KordanRelativeJoint2D::Awake() { MyJoint = GetComponent<Engine::RelativeJoint2D>(); }

void KordanRelativeJoint2D::FixedUpdate() {
    auto* joint = MyJoint.Get();
    if (!joint) return;
    float t = ElapsedTime * Speed;
    if (bMove) {
        float x = Direction.x == 0 ? 0.f : Bounce(t, Direction.x * Range);
        float y = Direction.y == 0 ? 0.f : Bounce(t, Direction.y * Range);
        joint->SetLinearOffset({x, y});
    }
    // With Range 30, a sine value of -10 wraps to 50 and comes back as 10.
    if (bRotate && Range != 0) joint->SetAngularOffset(Bounce(Range * std::sin(t), Range));
    ElapsedTime += Engine::Time::FixedDeltaTime;
}

}  // namespace Kordan
