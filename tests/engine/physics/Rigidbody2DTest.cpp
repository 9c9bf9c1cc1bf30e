#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::MakeBox;
using TestSupport::MakeGround;
using TestSupport::PhysicsSteps;

class Rigidbody2DTest : public TestSupport::EngineFixture {};

TEST_F(Rigidbody2DTest, FallsOntoGroundAndComesToRest) {
    MakeGround();
    auto* box = MakeBox("Box", {0.3f, 6});
    Step(60 * 4);  // four seconds of frames
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->Position().x, 0.3f, 1e-3f);
    EXPECT_LT(box->Velocity().Length(), 0.01f);
    EXPECT_FALSE(box->IsAwake());
    // The transform shows what the body does.
    EXPECT_EQ(box->gameObject()->Position(), box->Position());
}

TEST_F(Rigidbody2DTest, BodyTypesAndGravityScaleDecideHowABodyMoves) {
    struct Case {
        RigidbodyType2D type;
        float gravityScale;
        Vec2 velocity;
        Vec2 expectedShift;  // after one second
    };
    // Falling one second in 50 steps of semi-implicit Euler covers g·dt²·(50·51/2) = 5.003 m.
    const Case cases[] = {
        {RigidbodyType2D::Dynamic, 1, {0, 0}, {0, -5.003f}},
        {RigidbodyType2D::Dynamic, 0, {2, 0}, {2, 0}},
        {RigidbodyType2D::Dynamic, -0.5f, {0, 0}, {0, 2.5015f}},
        {RigidbodyType2D::Kinematic, 1, {1, 3}, {1, 3}},
        {RigidbodyType2D::Static, 1, {1, 3}, {0, 0}},
    };
    for (const auto& c : cases) {
        auto* rb = MakeBox("Body", {0, 100}, {1, 1}, c.type);
        rb->SetGravityScale(c.gravityScale);
        rb->SetVelocity(c.velocity);
        PhysicsSteps(50);
        Vec2 shift = rb->Position() - Vec2{0, 100};
        EXPECT_NEAR(shift.x, c.expectedShift.x, 2e-3f) << int(c.type) << " scale " << c.gravityScale;
        EXPECT_NEAR(shift.y, c.expectedShift.y, 2e-3f) << int(c.type) << " scale " << c.gravityScale;
        GameObject::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(Rigidbody2DTest, ForcesActForOneStepAndImpulsesAtOnce) {
    Physics2D::SetGravity({0, 0});
    auto* rb = MakeBox("Body", {0, 0});
    rb->SetMass(2);
    rb->SetAngularDrag(0);

    rb->AddForce({10, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 5, 1e-5f);  // 10 N·s on 2 kg, before any step

    rb->SetVelocity({0, 0});
    rb->AddForce({10, 0});
    EXPECT_EQ(rb->Velocity().x, 0);
    PhysicsSteps(1);
    EXPECT_NEAR(rb->Velocity().x, 10.f / 2 * Time::FixedDeltaTime, 1e-5f);
    PhysicsSteps(1);  // cleared after its step
    EXPECT_NEAR(rb->Velocity().x, 10.f / 2 * Time::FixedDeltaTime, 1e-5f);

    // Off the centre of mass a force also turns the body; a relative force turns with it.
    rb->SetVelocity({0, 0});
    rb->AddForceAtPosition({0, 1}, rb->Position() + Vec2{0.5f, 0}, ForceMode2D::Impulse);
    EXPECT_GT(rb->AngularVelocity(), 0);
    rb->SetAngularVelocity(0);
    rb->SetRotation(90);
    rb->SetVelocity({0, 0});
    rb->AddRelativeForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-5f);
    EXPECT_NEAR(rb->Velocity().y, 2, 1e-5f);

    // Nothing pushes a body that is not simulated.
    rb->SetVelocity({0, 0});
    rb->SetSimulated(false);
    rb->AddForce({100, 0}, ForceMode2D::Impulse);
    rb->AddTorque(100, ForceMode2D::Impulse);
    EXPECT_EQ(rb->Velocity(), Vec2(0, 0));
    EXPECT_EQ(rb->AngularVelocity(), 0);
}

TEST_F(Rigidbody2DTest, SimulatedOffFreezesAndOnTakesThePoseFromTheTransform) {
    Physics2D::SetGravity({0, 0});
    auto* rb = MakeBox("Body", {0, 0});
    rb->SetVelocity({1, 0});
    PhysicsSteps(10);
    Vec2 before = rb->Position();
    rb->SetSimulated(false);
    EXPECT_FALSE(rb->InSimulation());
    PhysicsSteps(10);
    EXPECT_EQ(rb->gameObject()->Position(), before);
    // Code places the object while it is switched off; switching on starts from there.
    rb->gameObject()->SetPosition({5, 5});
    rb->gameObject()->SetLocalRotation(30);
    rb->SetSimulated(true);
    EXPECT_EQ(rb->Position(), Vec2(5, 5));
    EXPECT_NEAR(rb->Rotation(), 30, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-6f);  // its velocity was kept
    PhysicsSteps(1);
    EXPECT_NEAR(rb->Position().x, 5.02f, 1e-5f);
}

TEST_F(Rigidbody2DTest, TransformMovedByCodeTeleportsTheBody) {
    MakeGround();
    auto* rb = MakeBox("Body", {0, 0.5f});
    Step(30);
    rb->gameObject()->SetPosition({10, 3});
    PhysicsSteps(1);
    EXPECT_NEAR(rb->Position().x, 10, 1e-4f);
    EXPECT_LT(rb->Position().y, 3);  // and it falls on from there
    EXPECT_GT(rb->Position().y, 2.9f);
}

TEST_F(Rigidbody2DTest, PosesGoBackIntoChildTransformsUnderTurnedAndMirroredParents) {
    Physics2D::SetGravity({0, 0});
    auto* parent = GameObject::Create("Parent");
    parent->SetLocalPosition({3, 1});
    parent->SetLocalRotation(30);
    parent->SetLocalScale({-1, 2});
    auto* rb = MakeBox("Child", {1, 1}, {1, 1}, RigidbodyType2D::Dynamic, parent);
    // A wheel-like body below a body: written after its parent.
    auto* inner = MakeBox("Inner", {0, 1}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, rb->gameObject());
    rb->SetVelocity({1, -2});
    rb->SetAngularVelocity(45);
    inner->SetVelocity({-1, 0});
    PhysicsSteps(25);
    for (auto* body : {rb, inner}) {
        GameObject* g = body->gameObject();
        EXPECT_NEAR(g->Position().x, body->Position().x, 1e-4f);
        EXPECT_NEAR(g->Position().y, body->Position().y, 1e-4f);
        float turn = std::remainder(g->Rotation() - body->Rotation(), 360.f);
        EXPECT_NEAR(turn, 0, 1e-3f) << g->Name();
    }
}

TEST_F(Rigidbody2DTest, MassIsFixedUnlessAutoAndKeepsTheShapesCentre) {
    auto* rb = MakeBox("Body", {0, 0}, {2, 1});
    auto* box = rb->GetComponent<BoxCollider2D>();
    box->SetDensity(3);
    EXPECT_FLOAT_EQ(rb->Mass(), 1);  // the default mass, whatever the density
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->Mass(), 6, 1e-4f);
    rb->SetUseAutoMass(false);
    rb->SetMass(4);
    box->SetOffset({1, 0});
    EXPECT_FLOAT_EQ(rb->Mass(), 4);
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 1, 1e-5f);
    // A 2 × 1 box of 4 kg: m(w² + h²)/12.
    EXPECT_NEAR(rb->Inertia(), 4.f * (4 + 1) / 12, 1e-2f);
}

TEST_F(Rigidbody2DTest, MovePositionReachesTheTargetInOneStep) {
    Physics2D::SetGravity({0, 0});
    auto* mover = MakeBox("Mover", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    mover->MovePosition({0.4f, 0.2f});
    mover->MoveRotation(10);
    PhysicsSteps(1);
    EXPECT_NEAR(mover->Position().x, 0.4f, 1e-5f);
    EXPECT_NEAR(mover->Position().y, 0.2f, 1e-5f);
    EXPECT_NEAR(mover->Rotation(), 10, 1e-3f);
    EXPECT_EQ(mover->Velocity(), Vec2(0, 0));
    PhysicsSteps(5);
    EXPECT_NEAR(mover->Position().x, 0.4f, 1e-5f);
}

TEST_F(Rigidbody2DTest, ObjectLeavingTheSimulationLetsOthersThrough) {
    auto* floor = MakeBox("Floor", {0, 0}, {4, 1}, RigidbodyType2D::Kinematic);
    auto* box = MakeBox("Box", {0, 2});
    Step(60);
    EXPECT_NEAR(box->Position().y, 1, 0.02f);
    floor->gameObject()->SetActive(false);
    EXPECT_FALSE(floor->InSimulation());
    Step(30);
    EXPECT_LT(box->Position().y, 0);
    // Back again, it takes its place from its transform.
    floor->gameObject()->SetActive(true);
    EXPECT_TRUE(floor->InSimulation());
    EXPECT_EQ(floor->Position(), Vec2(0, 0));
}

TEST_F(Rigidbody2DTest, SecondBodyOnAnObjectIsIgnored) {
    auto* rb = MakeBox("Body", {0, 0});
    auto* second = rb->gameObject()->AddComponent<Rigidbody2D>();
    EXPECT_TRUE(Logged(LogLevel::Error, "Only one Rigidbody2D per object takes part in physics; this one is ignored"));
    EXPECT_FALSE(second->InSimulation());
    EXPECT_EQ(rb->AttachedColliderCount(), 1);
    EXPECT_EQ(PhysicsSystem::Instance().Stats().bodies, 1);
}

// After steps in which nothing but the write-back touched a transform, every kind of later
// change still reaches the world: a static body carried below a moving one, a shape's own object
// moved by code under its body, a body moved by code.
TEST_F(Rigidbody2DTest, ChangesAfterQuietStepsStillReachTheWorld) {
    Physics2D::SetGravity({0, -10});
    auto* carrier = MakeBox("Carrier", {0, 20});
    auto* carried = MakeBox("Carried", {3, 0}, {0.5f, 0.5f}, RigidbodyType2D::Static, carrier->gameObject());
    auto* holder = GameObject::Create("Holder", carrier->gameObject());
    auto* shape = holder->AddComponent<BoxCollider2D>();
    shape->SetSize({0.5f, 0.5f});
    auto* other = MakeBox("Other", {-20, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    PhysicsSteps(10);

    // The carried body follows its object, one step behind the carrier's write-back.
    const Vec2 before = carried->gameObject()->Position();
    PhysicsSteps(1);
    EXPECT_LT(before.y, 20 - 0.1f);
    EXPECT_NEAR(carried->Position().x, before.x, 1e-4f);
    EXPECT_NEAR(carried->Position().y, before.y, 1e-4f);

    PhysicsSteps(5);
    holder->SetLocalPosition({-4, 0});
    PhysicsSteps(1);
    const Vec2 at = holder->Position();
    EXPECT_TRUE(shape->OverlapPoint(at)) << "the shape moved with its object";
    EXPECT_FALSE(shape->OverlapPoint(carrier->Position())) << "and left its old place";

    PhysicsSteps(5);
    other->gameObject()->SetPosition({-30, 4});
    PhysicsSteps(1);
    EXPECT_NEAR(other->Position().x, -30, 1e-4f);
    EXPECT_NEAR(other->Position().y, 4, 1e-4f);
}
