/*
 * Holds a value within a range and shows it through the anchors of a fill and a handle. Pointer
 * input is converted to a fraction of the track, then to a value by SetNormalizedValue, and passes
 * through SetValue, which limits it, updates the visuals and raises the event if the stored value
 * changed. Awake limits the initial value without raising it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace Engine {

// The ends may be given in either order. NaN is replaced first, because std::clamp would let it
// through.
float Slider::Clamp(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old) onValueChanged.Invoke(value_);
}

// Equal ends give 0 instead of a division by zero. A descending range works too: from 10 to 0, the
// value 2.5 gives 0.75.
float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}
void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::Awake() {
    Selectable::Awake();
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // At t = 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed; zero offsets
    // make it exactly that span.
    if (RectTransform* f = fillRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        if (horizontal) {
            if (reversed)
                mn.x = 1 - t;
            else
                mx.x = t;
        } else {
            if (reversed)
                mn.y = 1 - t;
            else
                mx.y = t;
        }
        f->SetAnchors(mn, mx);
        f->SetOffsets({0, 0}, {0, 0});
    }
    if (RectTransform* h = handleRect.Get()) {
        // Both anchors meet at p along the track, so the handle keeps its own length there and
        // follows the parent's size across it.
        float p = reversed ? 1 - t : t;
        Vec2 mn = h->AnchorMin(), mx = h->AnchorMax();
        if (horizontal) {
            mn = {p, 0};
            mx = {p, 1};
        } else {
            mn = {0, p};
            mx = {1, p};
        }
        Vec2 size = h->SizeDelta();
        h->SetAnchors(mn, mx);
        h->SetAnchoredPosition({0, 0});
        h->SetSizeDelta(size);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the fill's parent (or the handle's), else the slider itself.
    RectTransform* track = nullptr;
    // The parent is measured rather than the fill, whose rectangle changes with the value.
    if (fillRect && fillRect->gameObject()->Parent())
        track = fillRect->gameObject()->Parent()->GetComponent<RectTransform>();
    if (!track && handleRect && handleRect->gameObject()->Parent())
        track = handleRect->gameObject()->Parent()->GetComponent<RectTransform>();
    if (!track) track = RectTransform::Of(gameObject());
    Vec2 local;
    if (!track->ScreenToLocal(screen, local)) return;
    Rect r = track->LocalRect();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // A track without extent gives 0. Fractions outside 0..1 are limited by SetNormalizedValue, so
    // dragging past an end holds that end.
    float t = horizontal ? (r.w > 0 ? (local.x - r.x) / r.w : 0) : (r.h > 0 ? (local.y - r.y) / r.h : 0);
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (d.button == PointerButton::Left && IsInteractable()) SetFromPointer(d.position);
}
void Slider::OnDrag(PointerEventData& d) {
    if (d.button == PointerButton::Left && IsInteractable()) SetFromPointer(d.position);
}
void Slider::OnInitializePotentialDrag(PointerEventData& d) { d.useDragThreshold = false; }

}  // namespace Engine
