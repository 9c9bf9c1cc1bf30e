// ConstantForce2D: pushes the Rigidbody2D on its object every physics step while both are
// active and the body is simulated.
#pragma once
#include "engine/core/Object.h"

namespace Engine {

class Rigidbody2D;
class PhysicsWorld;

class ConstantForce2D final : public Component {
public:
    ~ConstantForce2D() override;

    // World-space force, N, through the centre of mass.
    Vec2 Force() const { return force_; }
    void SetForce(Vec2 force) { force_ = force; }
    // Force in the body's own axes (it turns with the body; mirroring does not turn it round).
    Vec2 RelativeForce() const { return relativeForce_; }
    void SetRelativeForce(Vec2 force) { relativeForce_ = force; }
    // N·m, counter-clockwise.
    float Torque() const { return torque_; }
    void SetTorque(float torque) { torque_ = torque; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Apply();
    void Forget();
    void Unregister();

    Vec2 force_;
    Vec2 relativeForce_;
    float torque_ = 0;
    Ref<Rigidbody2D> body_;
    PhysicsWorld* world_ = nullptr;
    int registryIndex_ = -1;
};

}  // namespace Engine
