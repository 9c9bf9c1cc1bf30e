/*
 * Builds one world-to-screen matrix for an orthographic view and answers point and bounds queries
 * from it. Each instance joins a shared list when constructed and leaves it when destroyed; Main
 * searches that list in construction order. The pixel rectangle is worked out from the screen size
 * on every call, so results follow a resize. Conversions between world and viewport pass through
 * screen pixels.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace Engine {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> r;
    return r;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }
Camera::~Camera() { std::erase(Registry(), this); }
const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::Main() {
    // Without a tagged match the earliest constructed usable camera wins; null means none is
    // usable.
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->IsActiveAndEnabled() || c->gameObject()->IsDestroyed()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {viewport.x * w, viewport.y * h, viewport.w * w, viewport.h * h};
}
float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.h > 0 ? r.w / r.h : 1.f;
}
float Camera::PixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size. A rectangle 1080 pixels
    // high at size 5 gives 1080 / 10 = 108.
    float size = std::max(orthographicSize, 1e-4f);
    return PixelRect().h / (2 * size);
}

Affine2D Camera::WorldToScreenMatrix() const {
    Rect r = PixelRect();
    float ppu = PixelsPerUnit();
    Vec2 pos = gameObject() ? gameObject()->Position() : Vec2{};
    float rot = gameObject() ? gameObject()->Rotation() : 0.f;
    // screen = centre + ppu * R(-rot) * (world - pos)
    Affine2D view = Affine2D::From({{}, -rot, {ppu, ppu}});
    Affine2D move{1, 0, 0, 1, -pos.x, -pos.y};
    Affine2D centre{1, 0, 0, 1, r.x + r.w / 2, r.y + r.h / 2};
    // Applied right to left: shift the camera to the origin, turn and scale there, then move to
    // the rectangle's middle. Another order would turn the world about the wrong point.
    return centre * view * move;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }
Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return WorldToScreenMatrix().Inverse().Apply(screen); }
Vec2 Camera::ScreenToViewportPoint(Vec2 s) const {
    Rect r = PixelRect();
    return {r.w > 0 ? (s.x - r.x) / r.w : 0, r.h > 0 ? (s.y - r.y) / r.h : 0};
}
Vec2 Camera::ViewportToScreenPoint(Vec2 v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.w, r.y + v.y * r.h};
}
Vec2 Camera::WorldToViewportPoint(Vec2 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }
Vec2 Camera::ViewportToWorldPoint(Vec2 v) const { return ScreenToWorldPoint(ViewportToScreenPoint(v)); }

Rect Camera::WorldBounds() const {
    Rect r = PixelRect();
    Affine2D inv = WorldToScreenMatrix().Inverse();
    // A turned camera sees a tilted rectangle, so all four corners are needed to find the
    // extremes.
    Vec2 p[4] = {inv.Apply({r.x, r.y}), inv.Apply({r.x + r.w, r.y}), inv.Apply({r.x + r.w, r.y + r.h}),
                 inv.Apply({r.x, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Camera::IsOnScreen(Vec2 world, float wOff, float hOff) const {
    Vec2 s = WorldToScreenPoint(world);
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Tests against the whole screen, not this camera's viewport.
    return s.x > -wOff && s.x < w + wOff && s.y > -hOff && s.y < h + hOff;
}

}  // namespace Engine
