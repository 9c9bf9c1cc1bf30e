// ScrollRect: a scroll view. Its content (a RectTransform larger than the viewport) moves
// with the pointer while dragged, along the enabled axes; released, it coasts on with
// inertia and, when pulled past an end, springs back (Elastic) or never passes it
// (Clamped). The mouse wheel scrolls it too. Other components may hand it a drag they do
// not want by calling OnBeginDrag / OnDrag / OnEndDrag with their event data. Positions are
// in the viewport's units; the normalised position runs 0 (bottom / left) .. 1 (top / right).
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // own rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed kept per second
    float scrollSensitivity = 40;     // units per wheel step
    Event<Vec2> onValueChanged;

    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View();
    // Content and view boxes in the viewport's local space.
    void Bounds(Rect& contentBox, Rect& viewBox);
    Vec2 OffsetFor(Vec2 delta);
    void SetContentPosition(Vec2 p);
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, velocity_, prevPosition_;
    bool hasPrev_ = false;
    Vec2 springVelocity_;
};

}  // namespace Engine
