/*
 * Connects bodies with each kind of joint, runs the simulation and checks that the joints hold,
 * drive, break and report as configured. Connecting measures the bodies' current poses, so the
 * tests place bodies before joining them and then compare later poses with the measured ones. The
 * breaking tests follow a joint from the physics step that ends it, through the event, to its
 * break action. Several loops reset the runtime for each case and therefore rebuild the whole
 * scene inside the loop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::MakeBox;
using TestSupport::MakeGround;
using TestSupport::PhysicsSteps;

namespace {
// Where b sits in a's frame (position, and angle in degrees).
Vec2 RelativePosition(Rigidbody2D* a, Rigidbody2D* b) {
    // Undoing a's rotation removes its motion from the result: with a at the origin turned 90° and
    // b at (0, 3), b sits at (3, 0). Scale plays no part, so a mirrored rig shows up as a negative
    // X.
    return RotateDeg(b->Position() - a->Position(), -a->Rotation());
}
// The remainder folds the difference into −180..180, so angles of 10° and 350° differ by −20° and
// not 340°.
float RelativeAngle(Rigidbody2D* a, Rigidbody2D* b) { return std::remainder(b->Rotation() - a->Rotation(), 360.f); }

// Counts break events from any number of watched joints and keeps the reason of the latest one. It
// must sit on an object that outlives the joints it watches.
struct BreakCounter : Component {
    int breaks = 0;
    JointBreakReason2D reason = JointBreakReason2D::None;
    void Watch(Joint2D* j) { j->EventOnJointBreak.Add(this, &BreakCounter::OnBreak); }
    void OnBreak(Joint2D* j) {
        ++breaks;
        reason = j->BreakReason();
    }
};
}  // namespace

class Joint2DTest : public TestSupport::EngineFixture {};

TEST_F(Joint2DTest, WeldedBodiesKeepTheirRelativePoseThroughAFall) {
    MakeGround();
    auto* a = MakeBox("A", {0, 4});
    auto* b = MakeBox("B", {1, 4.5f}, {1, 0.5f});
    // The turn comes before the connection, because that is when the weld measures its reference
    // angle.
    b->gameObject()->SetLocalRotation(30);
    auto* weld = a->gameObject()->AddComponent<FixedJoint2D>();
    weld->SetDampingRatio(1);
    weld->SetConnectedBody(b);
    EXPECT_TRUE(weld->IsConnected());
    EXPECT_NEAR(weld->ReferenceAngle(), 30, 1e-4f);
    // The spin makes the pair tumble and land unevenly, which loads the weld harder than a flat
    // landing would.
    a->SetAngularVelocity(200);
    Step(60 * 3);
    EXPECT_NEAR(RelativePosition(a, b).x, 1, 0.02f);
    EXPECT_NEAR(RelativePosition(a, b).y, 0.5f, 0.02f);
    EXPECT_NEAR(RelativeAngle(a, b), 30, 1);
    EXPECT_LT(a->Position().y, 2);  // it did fall
}

TEST_F(Joint2DTest, FortyEightPartRigsDriveAndCrashWithoutComingApart) {
    auto arena = TestSupport::MakeArena();
    float playerStart = arena.player.parts[0]->Position().x;
    float enemyStart = arena.enemy.parts[0]->Position().x;
    EXPECT_EQ(PhysicsSystem::Instance().Stats().joints, 2 * (164 + 4 + 2));
    // These keep the largest error over all steps and both rigs, so a joint that gives way briefly
    // and recovers still fails the test.
    float worstGap = 0, worstTurn = 0;
    for (int i = 0; i < 500; ++i) {
        PhysicsSteps(1);
        if (i == 100) {
            // Both drove towards each other: the player right, the mirrored enemy left.
            EXPECT_GT(arena.player.parts[0]->Position().x, playerStart + 4);
            EXPECT_LT(arena.enemy.parts[0]->Position().x, enemyStart - 4);
        }
        for (const auto* rig : {&arena.player, &arena.enemy})
            for (int k = 0; k < 48; ++k) {
                // Every part stays one cell from its right and upper neighbours.
                Rigidbody2D* p = rig->parts[static_cast<std::size_t>(k)];
                // A body's rotation does not include the mirroring, so in the enemy's frame the
                // next cell of a row lies towards −X.
                float side = rig == &arena.enemy ? -1.f : 1.f;
                // Parts are numbered row by row, eight to a row and six rows. The last cell of a
                // row has no right neighbour, and cells 40 to 47 have none above.
                if (k % 8 < 7) {
                    Rigidbody2D* r = rig->parts[static_cast<std::size_t>(k + 1)];
                    worstGap = std::max(worstGap, Vec2::Distance(RelativePosition(p, r), {side, 0}));
                    worstTurn = std::max(worstTurn, std::fabs(RelativeAngle(p, r)));
                }
                if (k < 40) {
                    Rigidbody2D* u = rig->parts[static_cast<std::size_t>(k + 8)];
                    worstGap = std::max(worstGap, Vec2::Distance(RelativePosition(p, u), {0, 1}));
                    worstTurn = std::max(worstTurn, std::fabs(RelativeAngle(p, u)));
                }
            }
    }
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_LT(worstTurn, 2.f);
    // They met: the fronts (player cell 7, enemy cell 7) are pressed together.
    float gap = arena.enemy.parts[7]->Position().x - arena.player.parts[7]->Position().x;
    // Cells are one metre wide, so fronts that touch have their centres one metre apart.
    EXPECT_NEAR(gap, 1, 0.1f);
    for (auto* w : arena.player.welds) EXPECT_FALSE(w->IsBroken());
}

TEST_F(Joint2DTest, WheelMotorDrivesACarWhicheverWayItsSpeedSays) {
    struct Case {
        float speed;
        bool mirrored;
        float direction;
    };
    // Speeds are counted counter-clockwise in the world, mirrored or not.
    const Case cases[] = {{-360, false, +1}, {360, false, -1}, {-360, true, +1}, {360, true, -1}};
    for (const auto& c : cases) {
        Runtime::Get().Reset();
        MakeGround();
        auto* root = GameObject::Create("Car");
        root->SetLocalPosition({0, 1});
        if (c.mirrored) root->SetLocalScale({-1, 1});
        auto* chassis = MakeBox("Chassis", {0, 0.5f}, {3, 0.5f}, RigidbodyType2D::Dynamic, root);
        std::vector<WheelJoint2D*> joints;
        for (float x : {-1.2f, 1.2f}) {
            auto* wheelObj = GameObject::Create("Wheel", root);
            wheelObj->SetLocalPosition({x, 0});
            wheelObj->AddComponent<Rigidbody2D>();
            wheelObj->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
            auto* j = chassis->gameObject()->AddComponent<WheelJoint2D>();
            // The chassis is 0.5 above the wheels in the car's frame, so this anchor falls on the
            // wheel's centre.
            j->SetAnchor({x, -0.5f});
            j->SetMotor({c.speed, 50});
            j->SetConnectedBody(wheelObj->GetComponent<Rigidbody2D>());
            joints.push_back(j);
        }
        Step(120);
        EXPECT_GT(c.direction * chassis->Position().x, 2) << c.speed << (c.mirrored ? " mirrored" : "");
        // The joint reports the same sign as the motor setting in the mirrored car too.
        EXPECT_NEAR(joints[0]->JointSpeed(), c.speed, 20);
        EXPECT_NEAR(chassis->Rotation(), 0, 5);
        // The suspension holds the chassis up: resting on its axles it would be at 0.9.
        EXPECT_GT(chassis->Position().y, 0.7f);
        EXPECT_GT(joints[0]->JointTranslation(), 0);  // pressed up along the suspension
        joints[0]->SetUseMotor(false);
        // Changing just the speed must leave the motor's torque limit as it was.
        joints[1]->SetMotorSpeed(0);
        EXPECT_EQ(joints[1]->Motor().maxMotorTorque, 50);
    }
}

TEST_F(Joint2DTest, HingeMotorTurnsUntilItsLimit) {
    Physics2D::SetGravity({0, 0});
    auto* base = MakeBox("Base", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto* arm = MakeBox("Arm", {0, 1.5f}, {0.2f, 2});
    auto* hinge = base->gameObject()->AddComponent<HingeJoint2D>();
    // The arm is 2 m long and centred at y 1.5, so its lower end meets this anchor at y 0.5, which
    // is −1 in the arm's own frame.
    hinge->SetAnchor({0, 0.5f});
    hinge->SetConnectedBody(arm);
    EXPECT_NEAR(hinge->ConnectedAnchor().y, -1, 1e-5f);  // measured on the arm to meet the anchor
    hinge->SetUseLimits(true);
    hinge->SetLimits({0, 45});
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 1000});
    // At 90° a second the limit is reached in about half a second; the rest of the run shows that
    // the motor cannot push past it.
    Step(120);
    EXPECT_NEAR(hinge->JointAngle(), 45, 1);
    EXPECT_NEAR(arm->Rotation(), 45, 1);
    // The arm turned about the anchor, which stayed put.
    Vec2 anchorOnArm = arm->gameObject()->TransformPoint({0, -1});
    EXPECT_NEAR(anchorOnArm.x, 0, 0.01f);
    EXPECT_NEAR(anchorOnArm.y, 0.5f, 0.01f);
    // Reversing the motor brings the arm back to the lower limit, 0, where it has to stop again.
    hinge->SetMotorSpeed(-90);
    Step(120);
    EXPECT_NEAR(hinge->JointAngle(), 0, 1);
}

TEST_F(Joint2DTest, RelativeJointHoldsItsOffsetInBodyAsAxes) {
    Physics2D::SetGravity({0, 0});
    auto* a = MakeBox("A", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    a->gameObject()->SetLocalRotation(90);
    // With A turned 90°, its local +X points along world +Y, so B at world (0, 3) has the offset
    // (3, 0).
    auto* b = MakeBox("B", {0, 3});
    auto* joint = a->gameObject()->AddComponent<RelativeJoint2D>();
    joint->SetConnectedBody(b);
    // Measured when made: B is 3 m along A's −X axis, turned −90°.
    EXPECT_NEAR(joint->LinearOffset().x, 3, 1e-4f);
    EXPECT_NEAR(joint->LinearOffset().y, 0, 1e-4f);
    EXPECT_NEAR(joint->AngularOffset(), -90, 1e-3f);
    joint->SetLinearOffset({2, 1});
    joint->SetAngularOffset(30);
    // Setting an offset by hand ends the automatic measuring, which could otherwise replace the
    // chosen value.
    EXPECT_FALSE(joint->AutoConfigureOffset());
    // The offset (2, 1) turned by A's 90° is (−1, 2) in the world, and the angle is 90° + 30° =
    // 120°.
    Step(180);
    EXPECT_NEAR(b->Position().x, -1, 0.02f);
    EXPECT_NEAR(b->Position().y, 2, 0.02f);
    EXPECT_NEAR(b->Rotation(), 120, 0.5f);
    // Moving A carries B along.
    a->SetVelocity({1, 0});
    Step(60);
    EXPECT_NEAR(b->Position().x - a->Position().x, -1, 0.05f);
}

TEST_F(Joint2DTest, OverloadedJointBreaksAndItsBreakActionApplies) {
    const JointBreakAction2D actions[] = {JointBreakAction2D::Destroy, JointBreakAction2D::Disable,
                                          JointBreakAction2D::Keep};
    for (auto action : actions) {
        Runtime::Get().Reset();
        auto* hook = MakeBox("Hook", {0, 5}, {1, 1}, RigidbodyType2D::Static);
        auto* load = MakeBox("Load", {0, 4});
        load->SetMass(10);
        // The counter is on the hook, which stays in the scene whichever break action is applied
        // to the load's weld.
        auto* counter = hook->gameObject()->AddComponent<BreakCounter>();
        auto* weld = load->gameObject()->AddComponent<FixedJoint2D>();
        weld->SetConnectedBody(hook);
        weld->SetBreakForce(50);  // the load weighs 98 N
        weld->SetBreakAction(action);
        counter->Watch(weld);
        // The raw pointer cannot tell whether the weld was destroyed, while the reference tests
        // false once it is gone.
        Ref<FixedJoint2D> ref(weld);
        Step(1, Time::FixedDeltaTime);  // one frame, one physics step
        EXPECT_EQ(counter->breaks, 1);
        EXPECT_EQ(counter->reason, JointBreakReason2D::Force);
        // A broken joint leaves the physics world whatever its action; the action decides only
        // what becomes of the component.
        EXPECT_EQ(PhysicsSystem::Instance().Stats().joints, 0);
        switch (action) {
            case JointBreakAction2D::Destroy:
                EXPECT_FALSE(ref);
                break;
            case JointBreakAction2D::Disable:
                ASSERT_TRUE(ref);
                EXPECT_FALSE(ref->Enabled());
                break;
            case JointBreakAction2D::Keep:
                ASSERT_TRUE(ref);
                EXPECT_TRUE(ref->Enabled());
                EXPECT_TRUE(ref->IsBroken());
                break;
        }
        // Half a second more shows that the break is reported once and that nothing holds the
        // load: free fall covers about 1.2 m from y 4.
        Step(30);
        EXPECT_EQ(counter->breaks, 1);
        EXPECT_LT(load->Position().y, 3.5f);  // it fell
    }
}

TEST_F(Joint2DTest, TorqueBeyondTheLimitBreaksAWeld) {
    auto* wall = MakeBox("Wall", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto* beam = MakeBox("Beam", {2.5f, 0}, {4, 0.2f});
    beam->SetMass(5);
    auto* weld = beam->gameObject()->AddComponent<FixedJoint2D>();
    // The beam is 4 m long and centred at x 2.5, so its left end is at 0.5, on the face of the
    // wall.
    weld->SetAnchor({-2, 0});  // the beam's end at the wall
    weld->SetConnectedBody(wall);
    weld->SetBreakTorque(10);  // holding 5 kg two metres out takes about 98 N·m
    weld->SetBreakAction(JointBreakAction2D::Keep);
    Step(1, Time::FixedDeltaTime);
    EXPECT_TRUE(weld->IsBroken());
    EXPECT_EQ(weld->BreakReason(), JointBreakReason2D::Torque);
}

// An angular spring's stiffness follows the beam's inertia, so its sag under gravity (torque and
// inertia both grow with the mass) stays the same when the beam gets heavier: a stiffness left
// at the old mass would let the heavier beam sag four times as far.
TEST_F(Joint2DTest, AWeldsSpringFollowsTheMassWhetherItSpringsFromTheStartOrLater) {
    for (bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "springs from the start" : "springs given to a settled weld");
        Runtime::Get().Reset();
        auto* wall = MakeBox("Wall", {0, 0}, {1, 1}, RigidbodyType2D::Static);
        auto* beam = MakeBox("Beam", {2.5f, 0}, {4, 0.2f});
        beam->SetMass(1);
        auto* weld = beam->gameObject()->AddComponent<FixedJoint2D>();
        weld->SetAnchor({-2, 0});
        // A damping ratio of 1 stops the beam swinging on, so the rotation read later is its
        // resting sag.
        weld->SetDampingRatio(1);
        if (fromStart) weld->SetFrequency(3);
        weld->SetConnectedBody(wall);
        PhysicsSteps(10);
        // This path turns a rigid weld that is already in the world into a spring, so the new
        // stiffness must reach the existing joint.
        if (!fromStart) weld->SetFrequency(3);
        PhysicsSteps(100);
        const float sag = beam->Rotation();
        // The beam reaches out to the right, so sagging turns it clockwise and the angle is
        // negative.
        EXPECT_LT(sag, -1.f);  // it does spring
        beam->SetMass(4);
        PhysicsSteps(100);
        EXPECT_NEAR(beam->Rotation(), sag, 0.1f * std::fabs(sag));
    }
}

TEST_F(Joint2DTest, DestroyingABodyEndsTheJointsOnItAndTellsThem) {
    auto* a = MakeBox("A", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto* b = MakeBox("B", {1, 0});
    auto* c = MakeBox("C", {2, 0});
    auto* ab = a->gameObject()->AddComponent<FixedJoint2D>();
    ab->SetConnectedBody(b);
    // This weld belongs to B itself and goes with it, so it is not watched. The other two sit on A
    // and C and merely connect to B, which makes them the ones that must be told.
    auto* bc = b->gameObject()->AddComponent<FixedJoint2D>();
    bc->SetConnectedBody(c);
    auto* cb = c->gameObject()->AddComponent<FixedJoint2D>();
    cb->SetConnectedBody(b);
    auto* counter = a->gameObject()->AddComponent<BreakCounter>();
    counter->Watch(ab);
    counter->Watch(cb);
    Ref<FixedJoint2D> refAb(ab), refCb(cb);
    EXPECT_EQ(PhysicsSystem::Instance().Stats().joints, 3);

    GameObject::DestroyImmediate(b->gameObject());
    // At once: nothing in the world refers to B any more.
    EXPECT_EQ(PhysicsSystem::Instance().Stats().joints, 0);
    EXPECT_TRUE(ab->IsBroken());
    EXPECT_FALSE(ab->IsConnected());
    EXPECT_EQ(ab->BreakReason(), JointBreakReason2D::BodyRemoved);
    EXPECT_EQ(counter->breaks, 0);  // told after the next step
    Step(1, Time::FixedDeltaTime);
    EXPECT_EQ(counter->breaks, 2);
    EXPECT_EQ(counter->reason, JointBreakReason2D::BodyRemoved);
    // Once the event has been raised, the default break action destroys both components.
    EXPECT_FALSE(refAb);
    EXPECT_FALSE(refCb);
    // Further frames must not repeat the events.
    Step(10);
    EXPECT_EQ(counter->breaks, 2);
}

TEST_F(Joint2DTest, JointLeavesTheWorldWithItsObjectAndComesBackRemeasured) {
    Physics2D::SetGravity({0, 0});
    auto* a = MakeBox("A", {0, 0});
    auto* b = MakeBox("B", {1, 0});
    auto* weld = a->gameObject()->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(b);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(weld->IsConnected());
    b->gameObject()->SetPosition({3, 0});
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(weld->IsConnected());
    // B moved from x 1 to 3 while the weld was out of the world, so A's centre is now at −3 in B's
    // frame. Keeping the old −1 would drag the bodies together.
    EXPECT_NEAR(weld->ConnectedAnchor().x, -3, 1e-5f);
    // Marked for destruction, it is out of the world before the frame ends.
    GameObject::Destroy(weld);
    // Simulating directly skips the end of the frame, so the component is still there to be read
    // although its joint has left the world.
    PhysicsSystem::Instance().Simulate(Time::FixedDeltaTime);
    EXPECT_EQ(PhysicsSystem::Instance().Stats().joints, 0);
    // Leaving through destruction does not count as a break.
    EXPECT_FALSE(weld->IsBroken());
}

TEST_F(Joint2DTest, JointWithoutConnectedBodyHoldsToTheWorld) {
    auto* bob = MakeBox("Bob", {3, 5}, {0.3f, 0.3f});
    auto* hinge = bob->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-3, 0});
    EXPECT_EQ(hinge->ConnectedAnchor(), Vec2(0, 5));  // in world space
    float lowest = 5;
    // A swing from level to the bottom of a 3 m pendulum takes about one second, and 100 frames
    // last about 1.67 s. The distance is checked on every frame because a stretch could vanish
    // again by the end.
    for (int i = 0; i < 100; ++i) {
        Step();
        EXPECT_NEAR(Vec2::Distance(bob->Position(), {0, 5}), 3, 0.01f);
        lowest = std::min(lowest, bob->Position().y);
    }
    EXPECT_LT(lowest, 2.1f);  // it swung down through the bottom
}

TEST_F(Joint2DTest, AnchorsFollowMirroringButAnglesDoNot) {
    Physics2D::SetGravity({0, 0});
    auto* root = GameObject::Create("Car");
    root->SetLocalScale({-1, 1});
    auto* base = MakeBox("Base", {2, 0}, {1, 1}, RigidbodyType2D::Static, root);
    auto* arm = MakeBox("Arm", {3, 0}, {1, 0.2f}, RigidbodyType2D::Dynamic, root);
    auto* hinge = base->gameObject()->AddComponent<HingeJoint2D>();
    // The base is at world x −2, so this anchor is at −2.5. The arm's centre is at −3, half a
    // metre further left, which in its mirrored frame puts the anchor at −0.5.
    hinge->SetAnchor({0.5f, 0});  // local +X is world −X here
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 100});
    hinge->SetConnectedBody(arm);
    EXPECT_NEAR(hinge->ConnectedAnchor().x, -0.5f, 1e-5f);
    // Half a second at 90° a second turns the arm about 45°, lowering its centre by roughly 0.35
    // m.
    Step(30);
    // Turned counter-clockwise in the world about (−2.5, 0): the arm, left of it, goes down.
    EXPECT_GT(arm->Rotation(), 30);
    EXPECT_NEAR(Vec2::Distance(arm->Position(), {-2.5f, 0}), 0.5f, 0.01f);
    EXPECT_LT(arm->Position().y, -0.2f);
}

TEST_F(Joint2DTest, JointWithoutItsOwnBodyComplainsOnce) {
    auto* g = GameObject::Create("Loose");
    auto* joint = g->AddComponent<FixedJoint2D>();
    // Several frames pass so that a message repeated on each frame would be counted more than
    // once.
    Step(5);
    EXPECT_EQ(log->Count(LogLevel::Error, "A joint needs a Rigidbody2D on its own object"), 1);
    EXPECT_FALSE(joint->IsConnected());
    // Adding the missing body is enough: the joint connects by itself within the next frame,
    // without being touched.
    g->AddComponent<Rigidbody2D>();
    Step();
    EXPECT_TRUE(joint->IsConnected());
}
