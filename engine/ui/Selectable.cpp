/*
 * Keeps the pressed and hovered state of a control from pointer events and turns it, together with
 * whether interaction is allowed, into a tint on the target graphic. Handlers apply the tint at
 * once; Update repeats it each frame because the interactable flag and the groups above can change
 * without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(); }

// Asked by every control on every frame: the walk up is made again only once the groups
// above may be other ones.
bool Selectable::GroupsAllowInteraction() const {
    const GameObject* self = gameObject();
    if (!self) return true;
    if (!groupsKnown_ || groupsLife_ != GameObject::LifeVersion() ||
        groupsParentage_ != GameObject::ParentageVersion()) {
        CanvasGroup::EnabledGroupsAbove(self, groups_);
        groupsLife_ = GameObject::LifeVersion();
        groupsParentage_ = GameObject::ParentageVersion();
        groupsKnown_ = true;
    }
    return CanvasGroup::AllowInteraction(groups_);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // The order is the priority: disabled hides pressed, and pressed hides hovered.
    g->stateTint = !IsInteractable() ? disabledColor
                   : pressed_        ? pressedColor
                   : hovered_        ? highlightedColor
                                     : normalColor;
}

void Selectable::Update() { ApplyTint(); }
void Selectable::OnDisable() {
    // Cleared so that the control does not show an old press or hover when enabled again.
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
    // Does not ask IsInteractable, so a control disabled during a press is still released.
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
