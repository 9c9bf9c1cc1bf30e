/*
 * Applies a steady world force, a body-relative force and a torque to the body on the same object,
 * once per Apply call. Awake registers with the PhysicsWorld, and OnDestroy or the destructor
 * takes the component out again.
 */
#include "engine/physics/ConstantForce2D.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

ConstantForce2D::~ConstantForce2D() { Unregister(); }

void ConstantForce2D::Awake() {
    if (!world_) PhysicsWorld::Acquire().Add(this);
}
void ConstantForce2D::OnDestroy() { Unregister(); }
void ConstantForce2D::Unregister() {
    if (world_) world_->Remove(this);
}
void ConstantForce2D::Forget() {
    world_ = nullptr;
    registryIndex_ = -1;
}

void ConstantForce2D::Apply() {
    if (!IsActiveAndEnabled() || gameObject()->IsDestroyed()) return;
    Rigidbody2D* rb = body_.Get();
    if (!rb) {
        rb = GetComponent<Rigidbody2D>();
        body_ = rb;
    }
    if (!rb || !rb->inWorld_) return;
    b2Body* b = rb->body_;
    // Only rotation is applied: at 90 degrees a relative (1, 0) pushes along world (0, 1).
    b2Vec2 f = ToB2(force_) + b2Mul(b->GetTransform().q, ToB2(relativeForce_));
    if (f.LengthSquared() > 0) b->ApplyForceToCenter(f, true);
    if (torque_ != 0) b->ApplyTorque(torque_, true);
}

}  // namespace Engine
