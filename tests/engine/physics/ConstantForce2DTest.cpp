/*
 * Applies steady forces and torque to a body for a known time and compares the resulting velocity
 * with force × time / mass. A table covers world and body axes with turned and mirrored bodies,
 * and a second test switches the component or the body's simulation off and on.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::MakeBox;

class ConstantForce2DTest : public TestSupport::EngineFixture {};

TEST_F(ConstantForce2DTest, PushesEveryStepInTheWorldOrInTheBodysAxes) {
    struct Case {
        const char* name;
        Vec2 force, relative;
        float torque, rotation, parentScaleX;
        Vec2 velocity;  // after one second on 2 kg
    };
    // For example 4 N on 2 kg for one second gives 2 m/s. A relative (4, 0) on a body turned 90°
    // becomes (0, 4) in the world, hence (0, 2). A mirrored parent does not flip the relative
    // force.
    const Case cases[] = {
        {"world force", {4, 0}, {0, 0}, 0, 0, 1, {2, 0}},
        {"world force on a turned body", {4, 0}, {0, 0}, 0, 90, 1, {2, 0}},
        {"relative force on a turned body", {0, 0}, {4, 0}, 0, 90, 1, {0, 2}},
        {"relative force under a mirror", {0, 0}, {4, 0}, 0, 0, -1, {2, 0}},
        {"both", {0, 2}, {2, 0}, 0, 0, 1, {1, 1}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty world. Gravity is set after the reset so that it holds
        // for this case.
        Runtime::Get().Reset();
        Physics2D::SetGravity({0, 0});
        auto* parent = GameObject::Create("Parent");
        parent->SetLocalScale({c.parentScaleX, 1});
        auto* rb = MakeBox("Body", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic, parent);
        rb->SetMass(2);
        rb->SetFreezeRotation(true);
        rb->gameObject()->SetLocalRotation(c.rotation);
        auto* cf = rb->gameObject()->AddComponent<ConstantForce2D>();
        cf->SetForce(c.force);
        cf->SetRelativeForce(c.relative);
        // A frame as long as the fixed step yields one physics step each, so 50 frames are exactly
        // one second.
        Step(50, Time::FixedDeltaTime);
        EXPECT_NEAR(rb->Velocity().x, c.velocity.x, 1e-3f) << c.name;
        EXPECT_NEAR(rb->Velocity().y, c.velocity.y, 1e-3f) << c.name;
    }
}

TEST_F(ConstantForce2DTest, TurnsWithTorqueAndRestsWhileOffOrUnsimulated) {
    Physics2D::SetGravity({0, 0});
    auto* rb = MakeBox("Body", {0, 0});
    // Drag would eat into the spin and spoil the exact 6 rad/s expected below.
    rb->SetAngularDrag(0);
    auto* cf = rb->gameObject()->AddComponent<ConstantForce2D>();
    cf->SetTorque(1);
    Step(50, Time::FixedDeltaTime);
    // 1 N·m for 1 s on 1 kg·(1² + 1²)/12: 6 rad/s.
    EXPECT_NEAR(rb->AngularVelocity() * Deg2Rad, 6, 0.01f);
    rb->SetAngularVelocity(0);
    cf->SetEnabled(false);
    Step(10, Time::FixedDeltaTime);
    EXPECT_EQ(rb->AngularVelocity(), 0);
    cf->SetEnabled(true);
    rb->SetSimulated(false);
    Step(10, Time::FixedDeltaTime);
    EXPECT_EQ(rb->AngularVelocity(), 0);
    rb->SetSimulated(true);
    // The speed was exactly zero until now, so any spin comes from the torque resuming.
    Step(10, Time::FixedDeltaTime);
    EXPECT_GT(rb->AngularVelocity(), 0);
}
