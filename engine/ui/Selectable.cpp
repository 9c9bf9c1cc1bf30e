#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    g->stateTint = !IsInteractable() ? disabledColor
                   : pressed_        ? pressedColor
                   : hovered_        ? highlightedColor
                                     : normalColor;
}

void Selectable::Update() { ApplyTint(); }
void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData& d) {
    if (d.button != PointerButton::Left) return;
    pressed_ = IsInteractable();
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData& d) {
    if (d.button != PointerButton::Left) return;
    pressed_ = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData& d) {
    if (d.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
