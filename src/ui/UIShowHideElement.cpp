/*
 * Animates an element between a shown and a hidden state by position, scale or both. Show and Hide
 * each end the running tweens or start new ones towards their own target, sharing one duration,
 * ease and delay.
 */
#include "ui/UIShowHideElement.h"

#include "engine/tween/Tween.h"

namespace Plumora {
using Engine::Tween;

void UIShowHideElement::Awake() { RectTransform = Engine::RectTransform::Of(gameObject()); }

// Ends the tweens, so none goes on working on a destroyed object.
void UIShowHideElement::OnDestroy() { Tween::Kill(gameObject()); }

Engine::RectTransform* UIShowHideElement::Rect() {
    // Fetched on demand, so Show or Hide also work before Awake has run.
    if (!RectTransform) RectTransform = Engine::RectTransform::Of(gameObject());
    return RectTransform.Get();
}

void UIShowHideElement::Show(bool bFromHidden) {
    // Stops a Hide in progress, whose completion would otherwise switch the object off after it
    // was shown.
    Tween::Kill(gameObject());
    gameObject()->SetActive(true);
    if (bMove) {
        // Without the flag the move starts from the current position, so an interrupted hide turns
        // back without a jump.
        if (bFromHidden) Rect()->SetAnchoredPosition(HiddenPosition);
        Tween::AnchorPos(Rect(), ShownPosition, Duration).SetEase(Ease).SetDelay(Delay);
    }
    if (bScale) Tween::Scale(gameObject(), ShownScale, Duration).SetEase(Ease).SetDelay(Delay);
}

void UIShowHideElement::Hide(bool bFromShown) {
    // Nothing to animate, or nothing on screen to animate: hidden at once.
    if ((!bMove && !bScale) || !gameObject()->ActiveInHierarchy()) {
        Tween::Kill(gameObject());
        if (bMove) Rect()->SetAnchoredPosition(HiddenPosition);
        if (bScale) gameObject()->SetLocalScale(HiddenScale);
        if (DisableAfterHide) gameObject()->SetActive(false);
        return;
    }
    Engine::Ref<UIShowHideElement> self(this);
    // With both move and scale on, this runs twice; the second call only repeats SetActive(false).
    auto done = [self] {
        if (self && self->DisableAfterHide) self->gameObject()->SetActive(false);
    };
    if (bMove) {
        if (bFromShown) Rect()->SetAnchoredPosition(ShownPosition);
        Tween::AnchorPos(Rect(), HiddenPosition, Duration).SetEase(Ease).SetDelay(Delay).OnComplete(done);
    }
    if (bScale) Tween::Scale(gameObject(), HiddenScale, Duration).SetEase(Ease).SetDelay(Delay).OnComplete(done);
}

}  // namespace Plumora
