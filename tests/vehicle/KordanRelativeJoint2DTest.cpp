/*
 * Checks a component that drives the offset of a relative joint back and forth between zero and a
 * range, first through its static folding function and then on a live joint. Slider() builds a
 * kinematic base and a weightless body tied to it, set to slide one unit a second. One test steps
 * the physics and samples the offset; the other calls FixedUpdate() by hand at a chosen time.
 */
#include "vehicle/KordanRelativeJoint2D.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

TEST(KordanRelativeJoint2DBounce, RunsUpToTheRangeAndBack) {
    struct Case {
        float v, L, expected;
    };
    // The result climbs to L, falls back and repeats after 2L: with L = 2, v = 3 gives 4 - 3 = 1,
    // and 5 is one period plus 1. A negative v counts like its positive, and a negative L mirrors
    // the result below zero.
    for (Case c : {Case{0, 2, 0},
                   {1, 2, 1},
                   {2, 2, 2},
                   {3, 2, 1},
                   {4, 2, 0},
                   {5, 2, 1},
                   {-1, 2, 1},
                   {1, 0, 0},
                   {1, -2, -1},
                   {2, -2, -2},
                   {4, -2, 0}})
        EXPECT_NEAR(KordanRelativeJoint2D::Bounce(c.v, c.L), c.expected, 1e-5) << c.v << " " << c.L;
}

class KordanRelativeJoint2DTest : public TestSupport::VehicleFixture {
protected:
    KordanRelativeJoint2D* Slider(Engine::GameObject*& moving) {
        auto* base = Engine::GameObject::Create("Base");
        base->SetPosition({0, 5});
        base->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        moving = Engine::GameObject::Create("Moving");
        moving->SetPosition({0, 5});
        auto* rb = moving->AddComponent<Engine::Rigidbody2D>();
        rb->SetGravityScale(0);
        moving->AddComponent<Engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
        // The joint goes on before the component, because the test expects MyJoint to be filled
        // without a frame in between.
        auto* joint = base->AddComponent<Engine::RelativeJoint2D>();
        joint->SetConnectedBody(rb);
        joint->SetMaxForce(1e4f);
        auto* k = base->AddComponent<KordanRelativeJoint2D>();
        k->bMove = true;
        k->Direction = {1, 0};
        k->Range = 2;
        k->Speed = 1;
        return k;
    }
};

TEST_F(KordanRelativeJoint2DTest, TheOffsetRunsFromZeroToTheRangeInTwoSecondsAndBackAtFour) {
    Engine::GameObject* moving = nullptr;
    auto* k = Slider(moving);
    ASSERT_NE(k->MyJoint.Get(), nullptr);
    std::vector<float> xs;
    // One physics step a frame.
    for (int i = 0; i < 4 * 50; ++i) {
        Step(1, Engine::Time::FixedDeltaTime);
        xs.push_back(k->MyJoint->LinearOffset().x);
        EXPECT_FLOAT_EQ(k->MyJoint->LinearOffset().y, 0);
    }
    // The offset comes from the time before the step is added: sample 99 uses 99 * 0.02 = 1.98 s,
    // while ElapsedTime ends at 200 * 0.02 = 4 s.
    EXPECT_NEAR(xs[99], 2 - 0.02f, 1e-3);  // 1.98 s in: almost at the range
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 2, 1e-3);
    EXPECT_NEAR(xs[199], 0.02f, 1e-3);
    EXPECT_NEAR(k->ElapsedTime, 4, 1e-3);
    Play(1);
    EXPECT_GT(moving->Position().x, 0.3f);  // the body follows the offset
}

TEST_F(KordanRelativeJoint2DTest, TurningSwingsTheAngleAndWithoutAJointNoTimePasses) {
    Engine::GameObject* moving = nullptr;
    auto* k = Slider(moving);
    k->bMove = false;
    k->bRotate = true;
    k->Range = 30;
    k->Speed = 1;
    k->ElapsedTime = 1;
    k->FixedUpdate();
    EXPECT_NEAR(k->MyJoint->AngularOffset(), KordanRelativeJoint2D::Bounce(30 * std::sin(1.f), 30), 1e-4);
    k->Range = 0;
    k->MyJoint->SetAngularOffset(12);
    k->FixedUpdate();
    EXPECT_FLOAT_EQ(k->MyJoint->AngularOffset(), 12);  // left as it is
    Engine::GameObject::DestroyImmediate(moving);
    // With the joint reference empty, FixedUpdate() must leave before it advances the clock.
    k->MyJoint.Reset();
    float t = k->ElapsedTime;
    k->FixedUpdate();
    EXPECT_FLOAT_EQ(k->ElapsedTime, t);
}

}  // namespace
