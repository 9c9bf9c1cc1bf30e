#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(); }

// CanvasGroup::AllowsInteraction, asked by every control on every frame, without the walk up
// while the groups above stay the same ones.
bool Selectable::GroupsAllowInteraction() const {
    const GameObject* self = gameObject();
    if (!self) return true;
    if (!groupsKnown_ || groupsLife_ != GameObject::LifeVersion() ||
        groupsParentage_ != GameObject::ParentageVersion()) {
        groups_.clear();
        std::vector<CanvasGroup*> here;
        for (const GameObject* g = self; g; g = g->Parent()) {
            if (!g->GetComponent<CanvasGroup>()) continue;
            here.clear();
            g->GetComponents(here);
            for (auto* cg : here)
                if (cg->Enabled()) groups_.push_back(cg);
        }
        groupsLife_ = GameObject::LifeVersion();
        groupsParentage_ = GameObject::ParentageVersion();
        groupsKnown_ = true;
    }
    for (const CanvasGroup* cg : groups_) {
        if (!cg->interactable) return false;
        if (cg->ignoreParentGroups) return true;
    }
    return true;
}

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
