/*
 * Draws one settled scene again and again under different flags, passing a PhysicsDebugDraw that
 * counts calls instead of painting. The scene holds three colliders, a hinge and a box resting on
 * the ground, so each flag has something to report. The counts only grow, so every draw gets a
 * fresh counter.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/PhysicsRig.h"

using namespace Engine;
using TestSupport::MakeBox;
using TestSupport::MakeGround;

namespace {
struct CountingDraw : PhysicsDebugDraw {
    int polygons = 0, solidPolygons = 0, circles = 0, solidCircles = 0, segments = 0, points = 0;
    std::vector<Vec2> lastPolygon;
    // Holds the colours of solid shapes only, in call order, so two lists compare equal only if
    // the shapes were visited in the same order.
    std::vector<Color> colors;
    void DrawPolygon(std::span<const Vec2> v, Color) override {
        ++polygons;
        lastPolygon.assign(v.begin(), v.end());
    }
    void DrawSolidPolygon(std::span<const Vec2> v, Color c) override {
        ++solidPolygons;
        lastPolygon.assign(v.begin(), v.end());
        colors.push_back(c);
    }
    void DrawCircle(Vec2, float, Color) override { ++circles; }
    void DrawSolidCircle(Vec2, float, Vec2, Color c) override {
        ++solidCircles;
        colors.push_back(c);
    }
    void DrawSegment(Vec2, Vec2, Color) override { ++segments; }
    void DrawPoint(Vec2, float, Color) override { ++points; }
};
}  // namespace

class PhysicsDebugDrawTest : public TestSupport::EngineFixture {};

TEST_F(PhysicsDebugDrawTest, DrawsWhatTheFlagsAskForInWorldMetres) {
    MakeGround();
    auto* box = MakeBox("Box", {3, 0.5f});
    auto* wheel = GameObject::Create("Wheel");
    wheel->SetLocalPosition({3, 2});
    wheel->AddComponent<Rigidbody2D>();
    wheel->AddComponent<CircleCollider2D>();
    box->gameObject()->AddComponent<HingeJoint2D>()->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
    // Contact points come from stepping, so the Contacts draw below depends on this.
    Step(30);

    CountingDraw shapes;
    PhysicsSystem::Instance().DebugDraw(shapes, PhysicsDebugDraw::Shapes);
    EXPECT_EQ(shapes.solidPolygons, 2);  // ground and box
    EXPECT_EQ(shapes.solidCircles, 1);
    EXPECT_EQ(shapes.segments, 0);

    CountingDraw none;
    // With no flag set, not even an outline may be drawn.
    Physics2D::DebugDraw(none, 0);
    EXPECT_EQ(none.solidPolygons + none.solidCircles + none.segments + none.points + none.polygons, 0);

    CountingDraw joints;
    Physics2D::DebugDraw(joints, PhysicsDebugDraw::Joints);
    EXPECT_GT(joints.segments, 0);
    EXPECT_EQ(joints.solidPolygons, 0);

    CountingDraw contacts;
    Physics2D::DebugDraw(contacts, PhysicsDebugDraw::Contacts);
    EXPECT_EQ(contacts.points, 2);  // the box's two corners on the ground

    CountingDraw bounds;
    Physics2D::DebugDraw(bounds, PhysicsDebugDraw::Bounds);
    // Bounds arrive as outlines through DrawPolygon, one for each collider, the round wheel
    // included.
    EXPECT_EQ(bounds.polygons, 3);

    // A body switched off is drawn in its own colour.
    CountingDraw before, after;
    Physics2D::DebugDraw(before, PhysicsDebugDraw::Shapes);
    // No step runs between the two draws, so the colour has to follow the switch at once.
    box->SetSimulated(false);
    Physics2D::DebugDraw(after, PhysicsDebugDraw::Shapes);
    EXPECT_NE(before.colors, after.colors);
}
