/*
 * Builds small hierarchies of bodies and colliders, steps the physics and checks where the shapes
 * ended up through point tests, bounds, mass and resting positions. The cases cover how a collider
 * finds its body, how scale and mirroring reach its shapes, and which changes apply at once and
 * which wait for the next step. Most expected positions follow from half sizes added to the height
 * of the surface below.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::MakeBox;
using TestSupport::MakeGround;
using TestSupport::PhysicsSteps;

class Collider2DTest : public TestSupport::EngineFixture {
protected:
    // The rectangle is given by its lower-left corner and size, so a 4 × 1 box centred on (0, −3)
    // is −2, −3.5, 4, 1.
    static void ExpectRect(Rect r, float x, float y, float w, float h, float tol = 0.015f) {
        EXPECT_NEAR(r.x, x, tol);
        EXPECT_NEAR(r.y, y, tol);
        EXPECT_NEAR(r.w, w, tol);
        EXPECT_NEAR(r.h, h, tol);
    }
};

TEST_F(Collider2DTest, ShapesSitOnTheNearestBodyThroughTheTransformsBetween) {
    Physics2D::SetGravity({0, 0});
    auto* body = GameObject::Create("Body");
    body->SetLocalPosition({10, 0});
    auto* rb = body->AddComponent<Rigidbody2D>();
    auto* arm = GameObject::Create("Arm", body);
    arm->SetLocalPosition({2, 0});
    arm->SetLocalRotation(90);
    arm->SetLocalScale({2, 1});
    auto* box = arm->AddComponent<BoxCollider2D>();
    box->SetOffset({0.5f, 0});
    // Local box [0, 1] × [-0.5, 0.5], scaled 2 in X, turned 90°: world X 11.5..12.5, Y 0..2.
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(rb->AttachedColliderCount(), 1);
    // These two points prove the offset is scaled and turned too: without it the box would span Y
    // −1..1, missing the first point and holding the second.
    EXPECT_TRUE(box->OverlapPoint({12, 1.5f}));
    EXPECT_FALSE(box->OverlapPoint({12, -0.5f}));
    ExpectRect(box->Bounds(), 11.5f, 0, 1, 2);
    // The shapes ride with the body.
    rb->SetVelocity({1, 0});
    // Fifty steps of 1/50 s at 1 m/s carry the body, and the arm with it, from x 12 to 13 for the
    // arm.
    PhysicsSteps(50);
    EXPECT_TRUE(box->OverlapPoint({13, 1.5f}));
    EXPECT_NEAR(arm->Position().x, 13, 1e-3f);
}

TEST_F(Collider2DTest, NegativeWorldScaleMirrorsEveryKindOfShape) {
    Physics2D::SetGravity({0, 0});
    for (bool mirrored : {false, true}) {
        float s = mirrored ? -1.f : 1.f;
        auto* root = GameObject::Create("Car");
        root->SetLocalScale({s, 1});
        auto* part = GameObject::Create("Part", root);
        part->SetLocalPosition({2, 0});
        auto* rb = part->AddComponent<Rigidbody2D>();
        rb->SetUseAutoMass(true);
        // A triangle pointing along +X, a circle and a box off to the right.
        auto* tri = part->AddComponent<PolygonCollider2D>();
        tri->SetPoints({{0, -0.5f}, {1, 0}, {0, 0.5f}});
        auto* circle = part->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.25f);
        circle->SetOffset({0, 2});
        auto* box = part->AddComponent<BoxCollider2D>();
        box->SetSize({0.5f, 0.5f});
        box->SetOffset({1, 3});

        // The part sits at x 2·s and the triangle's tip at 3·s. If the mirror were ignored for s =
        // −1, the triangle would span −2..−1, so −2.8 would miss and −1.8 would hit.
        EXPECT_TRUE(tri->OverlapPoint({s * 2.8f, 0}));
        EXPECT_FALSE(tri->OverlapPoint({s * 1.8f, 0}));
        EXPECT_TRUE(circle->OverlapPoint({s * 2, 2.2f}));
        EXPECT_TRUE(box->OverlapPoint({s * 3.2f, 3}));
        EXPECT_FALSE(box->OverlapPoint({s * 1.8f, 3}));
        // Fixed winding shows in a positive mass and a centre of mass on the mirrored side.
        EXPECT_GT(rb->Mass(), 0.5f);
        // At density 1 the areas weigh 0.5, about 0.196 and 0.25 kg. Their centre is (0.5 × 2.333
        // + 0.196 × 2 + 0.25 × 3) / 0.946, about 2.44 on the side given by s.
        EXPECT_GT(s * rb->WorldCenterOfMass().x, 2.3f);
        // The loop steps no frame, so the rig is removed immediately instead of waiting for a
        // frame to end.
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(Collider2DTest, MirroredBodyRestsOnTheGroundLikeItsOriginal) {
    MakeGround();
    std::vector<Rigidbody2D*> bodies;
    for (float s : {1.f, -1.f}) {
        auto* root = GameObject::Create("Car");
        root->SetLocalScale({s, 1});
        root->SetLocalPosition({s * 5, 0});
        auto* part = GameObject::Create("Part", root);
        part->SetLocalPosition({0, 2});
        auto* rb = part->AddComponent<Rigidbody2D>();
        // A wedge, wide at the bottom, heavier on one side.
        part->AddComponent<PolygonCollider2D>()->SetPoints({{-1, 0}, {1, 0}, {1, 0.4f}, {-1, 1}});
        bodies.push_back(rb);
    }
    // Three seconds leave ample time to settle, as the 2 m fall takes about 0.64 s.
    Step(180);
    for (auto* rb : bodies) {
        EXPECT_NEAR(rb->Position().y, 0, 0.02f);
        EXPECT_NEAR(rb->Rotation(), 0, 0.5f);
    }
    // The roots start at x 5 and −5, so any sideways drift on landing must be mirrored as well.
    EXPECT_NEAR(bodies[0]->Position().x, -bodies[1]->Position().x, 1e-3f);
}

TEST_F(Collider2DTest, ConcavePolygonIsSplitAndKeepsItsNotchEmpty) {
    auto* rb = MakeBox("Body", {0, 0});
    auto* l = rb->gameObject()->AddComponent<PolygonCollider2D>();
    // MakeBox adds a 1 × 1 box collider. Left enabled, it would add 1 kg to the mass checked
    // below.
    rb->gameObject()->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // An L of area 3: a 2 × 2 square without its upper-right quarter, given clockwise.
    l->SetPoints({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
    // An L is not convex, so a single convex shape could not represent it without filling the
    // notch.
    EXPECT_GE(l->ShapeCount(), 2);
    EXPECT_TRUE(l->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(l->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(l->OverlapPoint({1.5f, 1.5f}));
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->Mass(), 3, 1e-3f);
}

TEST_F(Collider2DTest, OutlineWithoutAreaWarnsAndMakesNoShape) {
    auto* g = GameObject::Create("Flat");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_TRUE(Logged(LogLevel::Warning, "PolygonCollider2D outline encloses no area; it makes no shape"));
    EXPECT_EQ(poly->ShapeCount(), 0);
    EXPECT_EQ(poly->Bounds().w, 0);
    // A box squeezed to nothing by its scale makes no shape either, quietly.
    g->SetLocalScale({0, 1});
    auto* box = GameObject::Create("Squeezed", g)->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->ShapeCount(), 0);
    // Stepping with both colliders in place checks that the world tolerates colliders that have no
    // shapes.
    PhysicsSteps(2);
}

TEST_F(Collider2DTest, BodylessColliderIsStaticAndFollowsItsTransform) {
    auto* shelf = GameObject::Create("Shelf");
    auto* box = shelf->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    auto* crate = MakeBox("Crate", {0, 2});
    Step(60);
    // The shelf's top is at 0.5 and the crate's half height is 0.5, so it rests at 1. With the
    // shelf moved to −3 the same sum gives −2.
    EXPECT_NEAR(crate->Position().y, 1, 0.02f);
    shelf->SetPosition({0, -3});
    Step(60);
    EXPECT_NEAR(crate->Position().y, -2, 0.02f);
    ExpectRect(box->Bounds(), -2, -3.5f, 4, 1);
}

TEST_F(Collider2DTest, CollidersMoveWhenBodiesComeAndGo) {
    auto* parent = GameObject::Create("Parent");
    auto* parentBody = parent->AddComponent<Rigidbody2D>();
    auto* child = GameObject::Create("Child", parent);
    auto* box = child->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->AttachedRigidbody(), parentBody);
    // A body added nearer takes the collider over at once.
    auto* childBody = child->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), childBody);
    EXPECT_EQ(parentBody->AttachedColliderCount(), 0);
    // Removing it hands the collider back before the next step.
    GameObject::Destroy(childBody);
    Step();
    // A frame of 1/60 s is shorter than a fixed step of 1/50 s and may run no physics, so one step
    // is forced after the frame has carried out the destruction.
    PhysicsSteps(1);
    EXPECT_EQ(box->AttachedRigidbody(), parentBody);
    // Exactly one shape shows that the handover neither lost the box nor left a copy behind.
    EXPECT_EQ(box->ShapeCount(), 1);
    GameObject::Destroy(parentBody);
    Step();
    PhysicsSteps(1);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(box->ShapeCount(), 1);
}

TEST_F(Collider2DTest, ShapeSettingsAndScaleRemakeTheShapes) {
    MakeGround();
    auto* rb = MakeBox("Box", {0, 3});
    auto* box = rb->GetComponent<BoxCollider2D>();
    box->SetSize({2, 0.5f});
    // A size change is visible without a step, unlike the scale change that follows.
    ExpectRect(box->Bounds(), -1, 2.75f, 2, 0.5f);
    rb->gameObject()->SetLocalScale({1, 4});  // noticed at the next step
    PhysicsSteps(1);
    EXPECT_NEAR(box->Bounds().h, 2, 0.03f);
    Step(120);
    EXPECT_NEAR(rb->Position().y, 1, 0.02f);
    // A trigger pushes nothing: the box falls through the ground.
    box->SetTrigger(true);
    // The trigger is switched on while the box is resting, so the touch already under way must
    // stop holding it. One second of free fall is about 4.9 m, far beyond the −1 checked here.
    Step(60);
    EXPECT_LT(rb->Position().y, -1);
}

TEST_F(Collider2DTest, FrictionAndBouncinessApplyToTouchesUnderWay) {
    // The ground has no bounce of its own, so the rebound below has to come from the ball's
    // setting alone.
    MakeGround()->SetBounciness(0);
    auto* ball = GameObject::Create("Ball");
    ball->SetLocalPosition({0, 3});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->SetBounciness(1);
    float top = 0;
    for (int i = 0; i < 150; ++i) {
        PhysicsSteps(1);
        // Falling 2.5 m takes about 0.71 s, or 36 steps. Skipping the first 41 keeps the starting
        // height of 3 from counting as the top of a bounce.
        if (i > 40) top = std::max(top, rb->Position().y);
    }
    EXPECT_GT(top, 2.2f);  // bounced back up most of the way
    circle->SetBounciness(0);
    PhysicsSteps(200);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.02f);
    // On a slope friction decides whether a box stays put.
    auto* slope = GameObject::Create("Slope");
    slope->SetLocalPosition({20, 0});
    slope->SetLocalRotation(20);
    slope->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    // Touching the slope straight above its centre would need a height of 1 / cos 20°, about
    // 1.064, so 1.1 starts the crate just clear of it.
    auto* crate = MakeBox("Crate", {20, 1.1f});
    crate->SetRotation(20);
    auto* crateBox = crate->GetComponent<BoxCollider2D>();
    crateBox->SetFriction(1);
    PhysicsSteps(100);
    Vec2 rest = crate->Position();
    PhysicsSteps(50);
    EXPECT_LT(Vec2::Distance(rest, crate->Position()), 0.01f);
    // Without friction the crate accelerates at 9.81 × sin 20°, about 3.4 m/s², which would carry
    // it some 1.7 m in one second. The change must reach a contact that already exists.
    crateBox->SetFriction(0);
    PhysicsSteps(50);
    EXPECT_GT(Vec2::Distance(rest, crate->Position()), 0.5f);
}
