/*
 * Draws the physics world as screen-space geometry over the frame. Draw goes ahead only when the
 * view is visible and a physics system and a main camera exist, then hands Physics2D::DebugDraw a
 * ScreenDraw built for that call. ScreenDraw takes shapes in world coordinates, maps them through
 * the camera matrix and passes the result to the painter, with outlines and circles reduced to
 * DrawSegment.
 */
#include "engine/debug/PhysicsDebugView.h"

#include <cmath>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"

namespace Engine {
namespace {

// World metres -> screen pixels through the camera, drawn as thin quads and fans.
class ScreenDraw final : public PhysicsDebugDraw {
public:
    ScreenDraw(Painter& p, const Affine2D& m, float width) : painter_(p), m_(m), half_(width * 0.5f) {}

    void DrawPolygon(std::span<const Vec2> v, Color c) override {
        for (std::size_t i = 0; i < v.size(); ++i) DrawSegment(v[i], v[(i + 1) % v.size()], c);
    }
    void DrawSolidPolygon(std::span<const Vec2> v, Color c) override {
        if (v.size() >= 3) {
            std::vector<Vertex2D> verts;
            std::vector<int> idx;
            Color fill{c.r, c.g, c.b, 0.25f};
            for (auto& p : v) verts.push_back({m_.Apply(p), {}, fill});
            // Triangle fan around corner 0: five corners give (0,1,2), (0,2,3), (0,3,4), which
            // matches the outline only when it is convex.
            for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
            painter_.DrawGeometry(nullptr, false, verts, idx);
        }
        DrawPolygon(v, c);
    }
    void DrawCircle(Vec2 center, float radius, Color c) override {
        constexpr int n = 20;
        Vec2 prev = center + Vec2{radius, 0};
        for (int i = 1; i <= n; ++i) {
            // Chord i ends at i/20 of a turn: i = 5 lands at (0, radius) from the centre, and i =
            // 20 closes the ring.
            float a = 6.2831853f * static_cast<float>(i) / n;
            Vec2 p = center + Vec2{std::cos(a) * radius, std::sin(a) * radius};
            DrawSegment(prev, p, c);
            prev = p;
        }
    }
    void DrawSegment(Vec2 a, Vec2 b, Color c) override {
        Vec2 sa = m_.Apply(a), sb = m_.Apply(b);
        Vec2 d = (sb - sa).Normalized();
        // The width is applied after the mapping, so a line stays equally thick in pixels at any
        // camera zoom.
        Vec2 n{-d.y * half_, d.x * half_};
        if (d == Vec2{}) n = {half_, 0};
        std::vector<Vertex2D> verts{{sa + n, {}, c}, {sb + n, {}, c}, {sb - n, {}, c}, {sa - n, {}, c}};
        painter_.DrawGeometry(nullptr, false, verts, {0, 1, 2, 0, 2, 3});
    }
    void DrawPoint(Vec2 p, float sizePixels, Color c) override {
        Vec2 s = m_.Apply(p);
        float h = sizePixels * 0.5f;
        painter_.FillScreenRect({s.x - h, s.y - h, sizePixels, sizePixels}, c);
    }

private:
    Painter& painter_;
    Affine2D m_;
    float half_;
};

}  // namespace

PhysicsDebugView* PhysicsDebugView::Install(bool visible) {
    static Ref<PhysicsDebugView> installed;
    // While the Ref still holds a view, later calls reuse it and only change its visibility.
    if (!installed) {
        auto* g = GameObject::Create("PhysicsDebugView");
        g->DontDestroyOnLoad();
        installed = g->AddComponent<PhysicsDebugView>();
    }
    installed->visible = visible;
    return installed.Get();
}

void PhysicsDebugView::Update() {
    if (!toggleKey.empty() && Input::GetKeyDown(toggleKey)) visible = !visible;
}

void PhysicsDebugView::Draw(Painter& painter, const Affine2D&) {
    if (!visible || !PhysicsSystem::Current()) return;
    Camera* cam = Camera::Main();
    if (!cam) return;
    // The matrix passed to Draw is ignored; world metres are mapped with the main camera's own.
    ScreenDraw draw(painter, cam->WorldToScreenMatrix(), lineWidthPixels);
    Physics2D::DebugDraw(draw, flags);
}

}  // namespace Engine
