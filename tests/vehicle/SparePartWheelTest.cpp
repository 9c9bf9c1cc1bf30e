/*
 * Checks how a wheel part combines its speed stat with a multiplier into the motor speed of its
 * joint, and that the running motor then moves the tyre. Both tests take the wheel from a car that
 * holds just a pilot and this wheel.
 */
#include "vehicle/SparePartWheel.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class SparePartWheelTest : public TestSupport::VehicleFixture {
protected:
    SparePartWheel* Wheel(Car*& car) {
        car = AssembleAndPlay(Record({{EType::PILOT, "PilotRookie", {0, 1}}, {EType::WHEEL, "WheelBasic", {0, 0}}}), 0);
        return PartOf<SparePartWheel>(car, 0, 0);
    }
};

TEST_F(SparePartWheelTest, SpeedIsTheStatTimesTheMultiplierWhichIsReplacedNotAdded) {
    Car* car = nullptr;
    auto* w = Wheel(car);
    ASSERT_NE(w, nullptr);
    float torque = w->WJoint->Motor().maxMotorTorque;
    EXPECT_FLOAT_EQ(w->BaseSpeed, 550);
    // Setting 0.5 twice tells replacing from adding: a sum would give 1 and a speed of 550, not
    // 275.
    w->AddMotorSpeedMF(0.5f);
    w->AddMotorSpeedMF(0.5f);
    EXPECT_FLOAT_EQ(w->MotorSpeedMF, 0.5f);
    EXPECT_FLOAT_EQ(w->MotorSpeed(), 275);
    // The 2 scales the base, so 550 * 2 * 0.5 = 550. The joint gets it negated, because negative
    // rotation is clockwise.
    w->AddMotorBaseSpeed(2);
    EXPECT_FLOAT_EQ(w->MotorSpeed(), 550);
    EXPECT_FLOAT_EQ(w->WJoint->Motor().motorSpeed, -550);
    EXPECT_FLOAT_EQ(w->WJoint->Motor().maxMotorTorque, torque);  // kept
    for (auto [side, mf] : {std::pair{ESide::LEFT, -1.f}, {ESide::TOP, 1.f}, {ESide::ALL, 1.f}, {ESide::BOTTOM, 1.f}}) {
        w->SetMoveDirection(side);
        EXPECT_FLOAT_EQ(w->MotorSpeedMF, mf);
    }
}

TEST_F(SparePartWheelTest, APositiveSpeedRollsTheWheelForwards) {
    Car* car = nullptr;
    auto* w = Wheel(car);
    Play(0.5f);
    auto* tyre = w->WJoint->ConnectedBody();
    EXPECT_LT(tyre->AngularVelocity(), -100);  // clockwise
    EXPECT_GT(tyre->Velocity().x, 0.5f);
    w->ToggleSimulation(false);
    EXPECT_FALSE(tyre->Simulated());
    EXPECT_FALSE(w->WJoint->AttachedRigidbody()->Simulated());
}

}  // namespace
