/*
 * Checks that IgnoreCollisions2D switches off collisions between the colliders in its list when
 * its object becomes active.
 */
#include "vehicle/IgnoreCollisions2D.h"

#include "vehicle/VehicleFixture.h"

namespace {

class IgnoreCollisions2DTest : public TestSupport::VehicleFixture {};

TEST_F(IgnoreCollisions2DTest, EveryPairOfTheListIsIgnoredWhenCreated) {
    auto* holder = Engine::GameObject::Create("Holder");
    // Inactive until the list is filled, because the component reads it on activation; the check
    // before SetActive shows that nothing happens earlier.
    holder->SetActive(false);
    std::vector<Engine::Collider2D*> c;
    for (int i = 0; i < 3; ++i)
        c.push_back(Engine::GameObject::Create("C", holder)->AddComponent<Engine::BoxCollider2D>());
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Engine::BoxCollider2D>();
    auto* ig = holder->AddComponent<Plumora::IgnoreCollisions2D>();
    ig->IgnoreUs = {c[0], c[1], c[2]};
    EXPECT_FALSE(Engine::Physics2D::GetIgnoreCollision(c[0], c[1]));
    holder->SetActive(true);
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreCollision(c[0], c[1]));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreCollision(c[1], c[2]));
    EXPECT_TRUE(Engine::Physics2D::GetIgnoreCollision(c[2], c[0]));
    // A collider outside the list keeps colliding with those in it.
    EXPECT_FALSE(Engine::Physics2D::GetIgnoreCollision(c[0], other));
}

}  // namespace
