/*
 * Fades the canvas group in on show and out on close, and runs the finish step when the fade
 * completes. Without a group, each start step goes on to its finish at once. Interaction goes off
 * as either fade starts and on again when a show finishes.
 */
#include "ui/BigPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace Plumora {
using Engine::Tween;

void BigPanel::Awake() { ListenToCloseButton(); }

void BigPanel::ListenToCloseButton() {
    // Runs from Awake and at every show, so a button assigned or swapped later is picked up, while
    // the same one is not subscribed twice.
    if (ListenedCloseButton == CloseButton.Get()) return;
    if (ListenedCloseButton) ListenedCloseButton->onClick.Remove<Panel>(this, &Panel::Close);
    ListenedCloseButton = CloseButton;
    if (CloseButton) CloseButton->onClick.Add<Panel>(this, &Panel::Close);
}

bool BigPanel::HasGroup() {
    if (CGroup) return true;
    Engine::Log::Error(gameObject()->Name() + ": BigPanel has no CGroup to fade", gameObject());
    return false;
}

void BigPanel::OnDestroy() {
    if (CGroup) Tween::Kill(CGroup.Get());
}

void BigPanel::OnShowStart() {
    gameObject()->SetActive(true);
    ListenToCloseButton();
    if (!HasGroup()) {
        OnShowFinish();
        return;
    }
    CGroup->interactable = false;
    // Taps are caught from the first, still transparent frame, so none falls through during the
    // fade.
    CGroup->blocksRaycasts = true;
    CGroup->alpha = 0;
    Engine::Ref<BigPanel> self(this);
    Tween::Fade(CGroup.Get(), 1, FadeTime).OnComplete([self] {
        if (self) self->OnShowFinish();
    });
}

void BigPanel::OnShowFinish() {
    if (CGroup) CGroup->interactable = true;
    Panel::OnShowFinish();
}

void BigPanel::OnCloseStart() {
    if (HasGroup()) {
        CGroup->interactable = false;
        Engine::Ref<BigPanel> self(this);
        Tween::Fade(CGroup.Get(), 0, FadeTime).OnComplete([self] {
            // The fade may end after the close was called off; then the finish step must not run.
            if (self && self->IsClosingAnim) self->OnCloseFinish();
        });
        Panel::OnCloseStart();
        return;
    }
    Panel::OnCloseStart();
    OnCloseFinish();
}

void BigPanel::OnCloseFinish() {
    // Transparent and still active: it must not swallow the taps meant for what it uncovered.
    if (CGroup) CGroup->blocksRaycasts = false;
    Panel::OnCloseFinish();
}

}  // namespace Plumora
