// Selectable: the base of controls (Button, Slider). A control reacts only while
// interactable and every canvas group above it allows interaction; its target graphic
// shows the state by a tint (normal, highlighted under the pointer, pressed, disabled).
// Button: raises onClick on a click (press and release on it without dragging away).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class CanvasGroup;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void ApplyTint();
    bool pressed_ = false;
    bool hovered_ = false;

private:
    bool GroupsAllowInteraction() const;
    // The enabled canvas groups from this object up, nearest first, as they stood at
    // groupsLife_ / groupsParentage_: while no component or object changes life and no object
    // changes parent, the same groups stand there, and only their flags are read again.
    mutable std::vector<const CanvasGroup*> groups_;
    mutable std::uint64_t groupsLife_ = 0, groupsParentage_ = 0;
    mutable bool groupsKnown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine
