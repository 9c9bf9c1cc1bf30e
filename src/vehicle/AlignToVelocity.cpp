/*
 * Turns the object each frame to the angle of the body's velocity; (0, 5), for example, gives 90
 * degrees.
 */
#include "vehicle/AlignToVelocity.h"

#include <cmath>
#include "engine/physics/Rigidbody2D.h"

namespace Kordan {

void AlignToVelocity::LateUpdate() {
    auto* body = Body.Get();
    if (!body) return;
    Engine::Vec2 v = body->Velocity();
    if (v.Length() < MinSpeed) return;
    gameObject()->SetRotation(std::atan2(v.y, v.x) * Engine::Rad2Deg);
}

}  // namespace Kordan
