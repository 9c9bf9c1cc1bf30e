/*
 * Checks that KordanPendulum sets the motor speed of its hinge from the arm's angle and reverses
 * it at the two borders. Pendulum builds a small hinge rig for the tests that set the angle by
 * hand and call Update, while the last test lets a real weapon swing under physics.
 */
#include "vehicle/KordanPendulum.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class KordanPendulumTest : public TestSupport::VehicleFixture {
protected:
    KordanPendulum* Pendulum(float mirror) {
        auto* holder = Engine::GameObject::Create("Holder");
        // A scale of -1 on x mirrors the whole rig, since base and arm hang below the holder.
        holder->SetLocalScale({mirror, 1});
        auto* base = Engine::GameObject::Create("Base", holder);
        base->SetPosition({0, 5});
        base->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        auto* arm = Engine::GameObject::Create("Arm", base);
        arm->SetActive(false);
        arm->AddComponent<Engine::Rigidbody2D>();
        auto* hinge = arm->AddComponent<Engine::HingeJoint2D>();
        hinge->SetConnectedBody(base->GetComponent<Engine::Rigidbody2D>());
        hinge->SetUseMotor(true);
        // The speed of 0 is replaced by MotorSpeed at the start, while the torque of 500 has to
        // survive each change of speed.
        hinge->SetMotor({0, 500});
        auto* p = arm->AddComponent<KordanPendulum>();
        p->MotorSpeed = 90;
        p->LeftRightAngleBorders = {-30, 30};
        arm->SetActive(true);
        return p;
    }
};

TEST_F(KordanPendulumTest, TheMotorStartsAtItsSpeedAndReversesAtTheBorders) {
    auto* p = Pendulum(1);
    Step();
    auto* hinge = p->MyHingeJoint.Get();
    EXPECT_FLOAT_EQ(hinge->Motor().motorSpeed, 90);
    EXPECT_FLOAT_EQ(hinge->Motor().maxMotorTorque, 500);
    struct Case {
        float angle, speed;
    };
    // The order matters: one pendulum runs through the cases, and between the borders the speed
    // left by the case before is kept, so 10 stays at -90 and the first 29 at 90. Angles wrap to
    // the signed range: 200 becomes -160 and 330 becomes -30, both at or beyond the left border.
    for (Case c : {Case{-30, -90},
                   {-45, -90},
                   {10, -90},
                   {30, 90},
                   {29, 90},
                   {200, -90},
                   {330, -90},
                   {29, -90},
                   {40, 90},
                   {-29, 90}}) {
        p->gameObject()->SetLocalRotation(c.angle);
        // Called by hand with no step in between, so physics cannot turn the arm away from the
        // angle just set.
        p->Update();
        EXPECT_FLOAT_EQ(hinge->Motor().motorSpeed, c.speed) << c.angle;  // between the borders nothing changes
    }
    EXPECT_FLOAT_EQ(hinge->Motor().maxMotorTorque, 500);
}

TEST_F(KordanPendulumTest, AMirroredPendulumTurnsItsMotorRound) {
    auto* p = Pendulum(-1);
    Step();
    p->gameObject()->SetLocalRotation(-40);
    p->Update();
    // Unmirrored, an angle of -40 would give -90; the mirrored scale flips the sign.
    EXPECT_FLOAT_EQ(p->MyHingeJoint->Motor().motorSpeed, 90);
}

TEST_F(KordanPendulumTest, TheShippedHammerSwingsBetweenItsBorders) {
    Car* car =
        AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 0}}, {EType::WEAPON, "HammerHeavy", {0, 1}}}), 0);
    car->DirectionMF(0);
    auto* arm = car->GetPart(0, 1)->gameObject()->FindChild("Arm")->GetComponent<KordanPendulum>();
    ASSERT_NE(arm, nullptr);
    // Start far outside any angle, so that the first step sets both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 4 * 60; ++i) {
        Step();
        lo = std::min(lo, arm->CurrentAngle());
        hi = std::max(hi, arm->CurrentAngle());
    }
    // The arm need only come within 5 degrees of each border, which are read from the weapon
    // itself and not fixed here.
    EXPECT_LT(lo, arm->LeftRightAngleBorders.x + 5);
    EXPECT_GT(hi, arm->LeftRightAngleBorders.y - 5);
}

}  // namespace
