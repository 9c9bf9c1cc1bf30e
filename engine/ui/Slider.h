// Slider: a value between minValue and maxValue (0..1 by default), always clamped, shown
// by a fill rectangle stretched to the value and a handle placed at it (both anchored in
// their parents, which span the track). Dragging or pressing on it sets the value from the
// pointer while interactable. onValueChanged is raised when the value changes.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    float value_ = 0;
};

}  // namespace Engine
