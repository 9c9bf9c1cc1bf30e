/*
 * Checks that a saw's hinge motor turns the other way on a mirrored car, by building the same
 * record once plain and once mirrored and comparing motor speeds. The sign must also survive a
 * pause, since a second flip would give the enemy the player's direction.
 */
#include "vehicle/SawHingeJoint.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class SawHingeJointTest : public TestSupport::VehicleFixture {};

TEST_F(SawHingeJointTest, ASawOnTheMirroredCarSpinsTheOtherWay) {
    auto record = [&] { return Record({{EType::PILOT, "PilotRookie", {0, 0}}, {EType::WEAPON, "SawBig", {1, 0}}}); };
    Car* player = AssembleAndPlay(record(), 0, {-5, 3});
    Car* enemy = AssembleAndPlay(record(), 1, {5, 3}, true);
    auto speed = [](Car* c) {
        auto* saw = c->GetPart(1, 0)->gameObject()->FindChild("Blade")->GetComponent<SawHingeJoint>();
        return saw->MyJoint->Motor().motorSpeed;
    };
    // The speed has to be nonzero first, or the comparison of opposites would also pass for two
    // motors standing still.
    EXPECT_GT(speed(player), 0);
    EXPECT_FLOAT_EQ(speed(enemy), -speed(player));
    // Pausing does not enable the component again.
    enemy->ToggleSimulation(false);
    enemy->ToggleSimulation(true);
    EXPECT_FLOAT_EQ(speed(enemy), -speed(player));
}

}  // namespace
