/*
 * Moves a content rectangle inside a view in answer to drags, the wheel, code and its own
 * momentum. Bounds expresses both boxes in the view's space, OffsetFor derives from them the
 * correction that brings the content back to its limits, and SetContentPosition applies a position
 * and raises the change event. A drag records its starting points and then places the content
 * directly; meanwhile LateUpdate samples the speed, and once the drag has ended it uses that speed
 * to coast or lets a spring pull the content back.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Engine {
namespace {
// Gives the part of an overshoot that stays visible: it grows ever more slowly and approaches
// viewSize. An overshoot of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5, with the
// sign of over.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}
// Critically damped approach of current to target (velocity kept between calls).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or crossed the target from the side it started on; snapping there
    // and dropping the velocity prevents oscillation.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::View() { return viewport ? viewport.Get() : RectTransform::Of(gameObject()); }

void ScrollRect::Bounds(Rect& cb, Rect& vb) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    vb = view->LocalRect();
    if (!c) {
        cb = vb;
        return;
    }
    // Maps content space to view space through the world. Two opposite corners describe the box as
    // long as the content is not rotated against the view; the minimum and absolute values below
    // allow for a mirrored scale.
    Affine2D m = view->gameObject()->LocalToWorld().Inverse() * c->gameObject()->LocalToWorld();
    Rect lr = c->LocalRect();
    Vec2 p0 = m.Apply({lr.x, lr.y}), p1 = m.Apply({lr.x + lr.w, lr.y + lr.h});
    cb = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    // Content smaller than the view behaves as if it filled the view, about its pivot.
    Vec2 pivot = c->Pivot();
    if (cb.w < vb.w) {
        cb.x -= (vb.w - cb.w) * pivot.x;
        cb.w = vb.w;
    }
    // With pivot.y = 1, content 100 high in a view of 300 is extended by 200 downwards, so its top
    // edge stays put.
    if (cb.h < vb.h) {
        cb.y -= (vb.h - cb.h) * pivot.y;
        cb.h = vb.h;
    }
}

// Returns what must be added after a move by delta so that the content covers the view again. With
// the view spanning -300..0 and the content -500..0, a delta.y of -20 puts the top at -20 and the
// result is +20.
Vec2 ScrollRect::OffsetFor(Vec2 delta) {
    Vec2 off;
    if (movementType == MovementType::Unrestricted) return off;
    Rect cb, vb;
    Bounds(cb, vb);
    float minX = cb.x + delta.x, maxX = cb.x + cb.w + delta.x;
    float minY = cb.y + delta.y, maxY = cb.y + cb.h + delta.y;
    if (horizontal) {
        if (minX > vb.x)
            off.x = vb.x - minX;
        else if (maxX < vb.x + vb.w)
            off.x = vb.x + vb.w - maxX;
    }
    if (vertical) {
        if (maxY < vb.y + vb.h)
            off.y = vb.y + vb.h - maxY;
        else if (minY > vb.y)
            off.y = vb.y - minY;
    }
    return off;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->AnchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // The event is raised only for a real change, and after the move, so listeners receive the new
    // normalised position.
    if (p != cur) {
        c->SetAnchoredPosition(p);
        onValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& d) {
    if (d.button == PointerButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& d) {
    if (d.button != PointerButton::Left || !content || !IsActiveAndEnabled()) return;
    // From the press, so the content follows the finger exactly (no lag of the threshold).
    Vec2 local;
    if (!View()->ScreenToLocal(d.pressPosition, local)) return;
    pointerStart_ = local;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
    // Makes LateUpdate take a fresh sample first, so no speed is computed from a position left by
    // an earlier drag.
    hasPrev_ = false;
}

void ScrollRect::OnDrag(PointerEventData& d) {
    if (!dragging_ || d.button != PointerButton::Left || !content) return;
    Vec2 local;
    if (!View()->ScreenToLocal(d.position, local)) return;
    // Measured from the start of the drag rather than from the last event, so rounding and
    // limiting do not add up.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 off = OffsetFor(pos - content->AnchoredPosition());
    pos += off;
    // The correction has just put the content at its limit; Elastic gives back a damped part of
    // the overshoot, while Clamped stays at the limit.
    if (movementType == MovementType::Elastic) {
        Rect cb, vb;
        Bounds(cb, vb);
        if (off.x != 0) pos.x -= RubberDelta(off.x, vb.w);
        if (off.y != 0) pos.y -= RubberDelta(off.y, vb.h);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& d) {
    if (d.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& d) {
    if (!content || !IsActiveAndEnabled()) return;
    Vec2 delta = d.scrollDelta;
    // Lets a sideways wheel movement scroll a view that is only vertical, when it is the stronger
    // one.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    Vec2 pos = content->AnchoredPosition();
    // Wheel up shows what is above: the content moves down.
    pos.x -= delta.x * scrollSensitivity;
    pos.y -= delta.y * scrollSensitivity;
    pos += OffsetFor(pos - content->AnchoredPosition());
    SetContentPosition(pos);
    velocity_ = {};
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Unscaled time keeps the motion independent of the game's time scale. A zero step is left out
    // because the speed below is divided by dt.
    float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 pos = c->AnchoredPosition();
    Vec2 off = OffsetFor({});
    if (!dragging_ && (off.SqrLength() > 1e-6f || velocity_.SqrLength() > 1e-6f)) {
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& sv = axis == 0 ? springVelocity_.x : springVelocity_.y;
            float o = axis == 0 ? off.x : off.y;
            if (movementType == MovementType::Elastic && o != 0) {
                // The spring takes over this axis and ends its coasting; the other axis may still
                // coast.
                p = SmoothDamp(p, p + o, sv, elasticity, dt);
                v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // one second leaves 13.5% of the speed however many frames it took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // pos is not applied yet, so the difference is this frame's step, and the correction stops
        // it at the limit.
        if (movementType == MovementType::Clamped) pos += OffsetFor(pos - c->AnchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        Vec2 now = c->AnchoredPosition();
        if (hasPrev_) {
            Vec2 speed = (now - prevPosition_) / dt;
            // Blends in the newest speed by 10 * dt, so 0.02 s counts for 20% and 0.1 s or more
            // replaces the old value. Holding still before release therefore lets the momentum
            // fade.
            velocity_ = Vec2::Lerp(velocity_, speed, std::min(1.f, dt * 10));
        }
        prevPosition_ = now;
        hasPrev_ = true;
    }
}

float ScrollRect::VerticalNormalizedPosition() {
    Rect cb, vb;
    Bounds(cb, vb);
    if (cb.h <= vb.h) return cb.y > vb.y ? 1.f : 0.f;
    // The hidden part below the view over all that is hidden: view -300..0 and content -500..0
    // give 200 / 200 = 1, the top.
    return (vb.y - cb.y) / (cb.h - vb.h);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (!content) return;
    Rect cb, vb;
    Bounds(cb, vb);
    // The inverse of the getter: the lower edge the content must have for v, reached by shifting
    // the position by the difference.
    float want = vb.y - Clamp01(v) * (cb.h - vb.h);
    Vec2 pos = content->AnchoredPosition();
    pos.y += want - cb.y;
    velocity_ = {};
    bool h = horizontal;
    horizontal = false;
    SetContentPosition(pos);
    horizontal = h;
}
float ScrollRect::HorizontalNormalizedPosition() {
    Rect cb, vb;
    Bounds(cb, vb);
    if (cb.w <= vb.w) return cb.x > vb.x ? 1.f : 0.f;
    return (vb.x - cb.x) / (cb.w - vb.w);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    if (!content) return;
    Rect cb, vb;
    Bounds(cb, vb);
    float want = vb.x - Clamp01(v) * (cb.w - vb.w);
    Vec2 pos = content->AnchoredPosition();
    pos.x += want - cb.x;
    velocity_ = {};
    bool vv = vertical;
    vertical = false;
    SetContentPosition(pos);
    vertical = vv;
}

}  // namespace Engine
