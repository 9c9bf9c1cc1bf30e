/*
 * Translates Box2D's debug drawing into calls on the engine's own interface. DrawWorld lends the
 * world an adapter for one pass, in which Box2D walks its shapes, joints, boxes and mass centres.
 * Contact points are then read from the contact list and sent straight to the caller's draw
 * object.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Box2D's drawing callbacks, passed on in the engine's types.
class DrawAdapter final : public b2Draw {
public:
    explicit DrawAdapter(PhysicsDebugDraw& draw) : draw_(draw) {}
    void DrawPolygon(const b2Vec2* v, int32 n, const b2Color& color) override {
        draw_.DrawPolygon(Convert(v, n), FromB2(color));
    }
    void DrawSolidPolygon(const b2Vec2* v, int32 n, const b2Color& color) override {
        draw_.DrawSolidPolygon(Convert(v, n), FromB2(color));
    }
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override {
        draw_.DrawCircle(FromB2(center), radius, FromB2(color));
    }
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override {
        draw_.DrawSolidCircle(FromB2(center), radius, FromB2(axis), FromB2(color));
    }
    void DrawSegment(const b2Vec2& a, const b2Vec2& b, const b2Color& color) override {
        draw_.DrawSegment(FromB2(a), FromB2(b), FromB2(color));
    }
    // The interface has no call for a frame, so it becomes two 0.4 m segments, X in red and Y in
    // green.
    void DrawTransform(const b2Transform& xf) override {
        constexpr float axis = 0.4f;
        draw_.DrawSegment(FromB2(xf.p), FromB2(xf.p + axis * xf.q.GetXAxis()), Color(1, 0, 0));
        draw_.DrawSegment(FromB2(xf.p), FromB2(xf.p + axis * xf.q.GetYAxis()), Color(0, 1, 0));
    }
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override {
        draw_.DrawPoint(FromB2(p), size, FromB2(color));
    }

private:
    // The span points into points_ and holds only until the next Convert, so a receiver that needs
    // the vertices later must copy them.
    std::span<const Vec2> Convert(const b2Vec2* v, int32 n) {
        points_.resize(static_cast<std::size_t>(n));
        for (int32 i = 0; i < n; ++i) points_[static_cast<std::size_t>(i)] = FromB2(v[i]);
        return points_;
    }
    PhysicsDebugDraw& draw_;
    std::vector<Vec2> points_;
};

}  // namespace

void DrawWorld(b2World& world, PhysicsDebugDraw& draw, unsigned flags) {
    DrawAdapter adapter(draw);
    // Flags are mapped one by one because the values differ: CentersOfMass is 8 here but 16 in
    // Box2D, where 8 means pairs.
    uint32 bits = 0;
    if (flags & PhysicsDebugDraw::Shapes) bits |= b2Draw::e_shapeBit;
    if (flags & PhysicsDebugDraw::Joints) bits |= b2Draw::e_jointBit;
    if (flags & PhysicsDebugDraw::Bounds) bits |= b2Draw::e_aabbBit;
    if (flags & PhysicsDebugDraw::CentersOfMass) bits |= b2Draw::e_centerOfMassBit;
    adapter.SetFlags(bits);
    world.SetDebugDraw(&adapter);
    world.DebugDraw();
    // The adapter lives on this stack frame, so the world must not keep its address.
    world.SetDebugDraw(nullptr);
    if (flags & PhysicsDebugDraw::Contacts) {
        const Color point(1, 0.9f, 0.2f), normal(0.9f, 0.3f, 0.9f);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            // The list also holds contacts whose bounding boxes overlap while the shapes do not
            // touch.
            if (!c->IsTouching()) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            // Only the first pointCount entries of the world manifold are filled in.
            for (int32 i = 0; i < c->GetManifold()->pointCount; ++i) {
                Vec2 p = FromB2(wm.points[i]);
                draw.DrawPoint(p, 4, point);
                draw.DrawSegment(p, p + FromB2(wm.normal) * 0.3f, normal);
            }
        }
    }
}

}  // namespace Engine
