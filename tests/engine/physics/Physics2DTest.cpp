/*
 * Builds small scenes with the rig helpers, advances them with Step and reads back heights,
 * recorded callbacks or query results to decide whether colliders met. The ground's top is at y =
 * 0 and a default box is 1 m tall, so a box that rests ends near 0.5 while one that passes through
 * goes below 0. Filters, gravity and query settings go through static Physics2D calls that hold
 * for the whole world, so a test that loops over cases resets the runtime between them.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::CallbackRecorder;
using TestSupport::MakeBox;
using TestSupport::MakeGround;

class Physics2DTest : public TestSupport::EngineFixture {};

TEST_F(Physics2DTest, IgnoredPairPassesThroughWhileOthersTouch) {
    auto* ground = MakeGround();
    auto* ghost = MakeBox("Ghost", {-2, 1});
    auto* solid = MakeBox("Solid", {2, 1});
    auto* ghostBox = ghost->GetComponent<BoxCollider2D>();
    Physics2D::IgnoreCollision(ground, ghostBox);
    // The pair is read back in the opposite order, because ignoring has no first or second side.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(ghostBox, ground));
    Step(60);
    // Sixty frames are 50 fixed steps of 0.02 s, a free fall of about 5 m, so the ghost ends near
    // -4.
    EXPECT_LT(ghost->Position().y, -1);
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.03f);

    // Ignoring a pair that touches ends the touch at the next step, with an exit.
    auto* log = solid->gameObject()->AddComponent<CallbackRecorder>();
    auto* solidBox = solid->GetComponent<BoxCollider2D>();
    Physics2D::IgnoreCollision(solidBox, ground);
    // Three frames are 0.05 s, which holds at least two fixed steps.
    Step(3);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
    EXPECT_FALSE(solidBox->IsTouching(ground));
    // And undoing it makes them meet again.
    solid->SetPosition({2, 0.3f});
    // The box now overlaps the ground by 0.2 m, so ending at 0.5 also shows that the restored pair
    // pushes it out.
    Physics2D::IgnoreCollision(solidBox, ground, false);
    Step(30);
    // The recorder was added after the first landing, so this is the only enter it can have heard.
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.03f);

    // A destroyed collider's pairs are forgotten.
    EXPECT_EQ(PhysicsSystem::Instance().Settings().ignoredPairs.size(), 1u);
    // The one pair left is ground and ghost, since undoing the other removed it from the list.
    GameObject::DestroyImmediate(ghost->gameObject());
    EXPECT_TRUE(PhysicsSystem::Instance().Settings().ignoredPairs.empty());
    Physics2D::IgnoreCollision(nullptr, ground);
    Physics2D::IgnoreCollision(ground, ground);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(ground, ground));
}

TEST_F(Physics2DTest, LayerMatrixAndContactMasksDecideWhoTouches) {
    struct Case {
        const char* name;
        int boxLayer;
        int ignoreA, ignoreB;  // a layer pair to ignore, -1 for none
        // Each mask is tested against the other collider's layer, and one refusal is enough: ~1u
        // clears bit 0, the ground's layer, and ~(1u << 3) clears the box's.
        std::uint32_t boxMask, groundMask;
        bool lands;
    };
    const std::uint32_t all = Physics2D::AllLayers;
    const Case cases[] = {
        {"default", 3, -1, -1, all, all, true},
        {"matrix ignores box and ground", 3, 3, 0, all, all, false},
        {"matrix ignores other layers", 3, 3, 4, all, all, true},
        {"box mask leaves out layer 0", 3, -1, -1, ~1u, all, false},
        {"ground mask leaves out layer 3", 3, -1, -1, all, ~(1u << 3), false},
        {"same layer ignoring itself", 0, 0, 0, all, all, false},
    };
    for (const auto& c : cases) {
        // Without the reset, a layer pair ignored by one case would still be ignored in the next.
        Runtime::Get().Reset();
        auto* ground = MakeGround();
        ground->SetContactMask(c.groundMask);
        if (c.ignoreA >= 0) Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        auto* box = MakeBox("Box", {0, 1});
        box->gameObject()->layer = c.boxLayer;
        box->GetComponent<BoxCollider2D>()->SetContactMask(c.boxMask);
        Step(60);
        EXPECT_EQ(box->Position().y > 0, c.lands) << c.name;
    }
}

TEST_F(Physics2DTest, LayerMatrixChangesAndNewLayersApplyAtTheNextStep) {
    MakeGround();
    auto* box = MakeBox("Box", {0, 0.5f});
    box->gameObject()->layer = 5;
    Step(30);
    EXPECT_GT(box->Position().y, 0.4f);
    // The box is already resting here, so the change has to end a live contact. The 25 steps that
    // follow drop it about 1.28 m, from 0.5 to near -0.8.
    Physics2D::IgnoreLayerCollision(5, 0);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 5));
    Step(30);
    EXPECT_LT(box->Position().y, 0);
    Physics2D::IgnoreLayerCollision(5, 0, false);
    // Allowing the layers again would not lift the box, which is below the surface by now.
    box->SetPosition({0, 0.6f});
    Step(30);
    EXPECT_GT(box->Position().y, 0.4f);
    // Layer 5 may touch the ground again, so only the new layer can explain the next fall.
    box->gameObject()->layer = 7;
    Physics2D::IgnoreLayerCollision(7, 0);
    Step(30);
    EXPECT_LT(box->Position().y, 0);
    Physics2D::IgnoreLayerCollision(32, 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "Physics layers run from 0 to 31"));
}

TEST_F(Physics2DTest, RaysAndOverlapsFindCollidersOnTheirLayers) {
    // No step runs in this test, so queries must see new colliders and later changes to them
    // without one.
    Physics2D::SetGravity({0, 0});
    auto* near = MakeBox("Near", {3, 0});
    auto* far = MakeBox("Far", {6, 0}, {1, 1}, RigidbodyType2D::Static);
    far->gameObject()->layer = 2;
    auto* zone = GameObject::Create("Zone");
    zone->SetLocalPosition({1, 0});
    auto* zoneBox = zone->AddComponent<CircleCollider2D>();
    zoneBox->SetTrigger(true);
    zoneBox->SetRadius(0.3f);

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, zoneBox);  // triggers count unless told otherwise
    Physics2D::SetQueriesHitTriggers(false);
    // The direction has length 2, yet the distance below is still 2.5 m to Near's left face: only
    // its heading counts.
    hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.rigidbody, near);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    EXPECT_EQ(hit.normal, Vec2(-1, 0));
    // The mask admits layer 2 alone, so the ray goes through Near to reach Far.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, 1u << 2);
    EXPECT_EQ(hit.collider, far->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));  // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));

    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.4f}), near->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.4f}, 1u << 2), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 0}), nullptr);
    Physics2D::SetQueriesHitTriggers(true);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.1f}), zoneBox);

    // A concave collider made of several shapes is found once.
    auto* l = GameObject::Create("L");
    l->SetLocalPosition({0, 5});
    l->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto found = Physics2D::OverlapCircleAll({1, 6}, 3);
    EXPECT_EQ(found.size(), 1u);
    // The circle reaches x = 6.2, past Far's face at 5.5, while the L's closest corner is about
    // 5.1 m away.
    found = Physics2D::OverlapCircleAll({3, 0}, 3.2f);
    EXPECT_EQ(found.size(), 3u);  // the zone, Near and Far's edge
    // A zero radius finds nothing, even with the centre inside Near.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({3, 0}, 0).empty());
}

TEST_F(Physics2DTest, GravityIsASettingThatWakesSleepers) {
    EXPECT_EQ(Physics2D::Gravity(), Vec2(0, -9.81f));
    MakeGround();
    auto* box = MakeBox("Box", {0, 0.5f});
    Step(90);
    // The box must be asleep first, or its rise would not show that the gravity change woke it.
    ASSERT_FALSE(box->IsAwake());
    Physics2D::SetGravity({0, 9.81f});
    Step(30);
    EXPECT_GT(box->Position().y, 1);
}
