/*
 * Sets a pooled bullet's velocity by hand and checks that its picture turns to the direction of
 * flight while the body does not.
 */
#include "vehicle/AlignToVelocity.h"

#include "vehicle/VehicleFixture.h"

namespace {
using namespace Kordan;

class AlignToVelocityTest : public TestSupport::VehicleFixture {};

TEST_F(AlignToVelocityTest, TheShotsPicturePointsWhereItFlies) {
    auto* shot = Plumora::TheObjectPool::Get("Projectile_Bullet", {0, 5}, 0, true);
    ASSERT_NE(shot, nullptr);
    auto* rb = shot->GetComponent<Engine::Rigidbody2D>();
    // Without this, gravity would bend the velocity during the step and tilt the expected angle.
    rb->SetGravityScale(0);
    auto* picture = shot->FindChild("Picture");
    ASSERT_NE(picture->GetComponent<AlignToVelocity>(), nullptr);
    rb->SetVelocity({-10, 0});
    Step();
    // Pointing left can be reported as 180 or -180.
    EXPECT_NEAR(std::fabs(picture->Rotation()), 180, 1e-3);
    rb->SetVelocity({0, 10});
    Step();
    EXPECT_NEAR(picture->Rotation(), 90, 1e-3);
    EXPECT_NEAR(rb->Rotation(), 0, 1e-3);  // the body itself is not turned
    rb->SetVelocity({0, 0.05f});
    Step();
    EXPECT_NEAR(picture->Rotation(), 90, 1e-3);  // too slow to tell: unchanged
}

}  // namespace
