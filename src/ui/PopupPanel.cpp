/*
 * Drives the animations behind the panel protocol and reports their end back to the base. Showing
 * locks the contents, starts the fade and the punch, and OnShowFinish unlocks them. Closing locks
 * them again, and one chosen animation leads to OnCloseFinish, which lets the base tell its
 * callback before the object is destroyed or deactivated.
 */
#include "ui/PopupPanel.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "services/PoolExtensionMethods.h"

namespace Plumora {
using Engine::Tween;

void PopupPanel::Awake() { ListenToCloseButton(); }

void PopupPanel::ListenToCloseButton() {
    // Awake and each show call this, so an unchanged button returns early instead of gaining a
    // second listener. A replaced button loses its listener first and no longer closes the panel.
    if (ListenedCloseButton == CloseButton.Get()) return;
    if (ListenedCloseButton) ListenedCloseButton->onClick.Remove<Panel>(this, &Panel::Close);
    ListenedCloseButton = CloseButton;
    if (CloseButton) CloseButton->onClick.Add<Panel>(this, &Panel::Close);
}

void PopupPanel::SetContentsInput(bool bOn) {
    if (InnerCGroup) InnerCGroup->interactable = bOn;
}

void PopupPanel::OnDestroy() {
    if (ScalableRect) Tween::Kill(ScalableRect.Get());
    if (Background) Tween::Kill(Background.Get());
    Tween::Kill(this);
}

void PopupPanel::OnShowStart() {
    gameObject()->SetActive(true);
    ListenToCloseButton();
    SetContentsInput(false);
    if (Background) {
        Background->color.a = 0;
        // At 0.3 s the fade is over before the 0.5 s punch, so the punch alone decides when
        // showing ends.
        Tween::Fade(Background.Get(), BackgroundAlpha, BackgroundShowTime).SetRealTime();
    }
    Engine::Ref<PopupPanel> self(this);
    auto finish = [self] {
        if (self) self->OnShowFinish();
    };
    if (ScalableRect) {
        Engine::GameObject* window = ScalableRect->gameObject();
        // The last close shrank the window to zero; a reused pop-up needs its full scale back
        // before the punch.
        window->SetLocalScale({1, 1});
        Tween::PunchScale(window, {0.2f, 0.2f}, PunchTime, 3, 1).SetRealTime().OnComplete(finish);
    } else {
        // Without a window nothing is punched, but the delay still has to end the showing state,
        // or Close would stay ignored.
        Tween::Delay(PunchTime, finish, true, this);
    }
}

void PopupPanel::OnShowFinish() {
    SetContentsInput(true);
    Panel::OnShowFinish();
}

void PopupPanel::OnCloseStart() {
    SetContentsInput(false);
    if (ScalableRect) Tween::Kill(ScalableRect.Get());
    Engine::Ref<PopupPanel> self(this);
    auto finish = [self] {
        // The flag check drops a finish that arrives when the panel is no longer closing, so one
        // close is not finished twice.
        if (self && self->IsClosingAnim) self->OnCloseFinish();
    };
    if (Background) {
        // With a background its 0.6 s fade ends the close; the window's 0.4 s shrink is done by
        // then.
        Tween::Fade(Background.Get(), 0, BackgroundCloseTime).SetRealTime().OnComplete(finish);
    }
    if (ScalableRect) {
        auto shrink = Tween::Scale(ScalableRect->gameObject(), Engine::Vec2{0, 0}, ShrinkTime)
                          .SetEase(Engine::Ease::InBack)
                          .SetRealTime();
        // Without a background to wait for, the window's shrink ends the close; a close that
        // never ended would leave the panel stuck, unable to show again.
        if (!Background) shrink.OnComplete(finish);
    }
    if (!Background && !ScalableRect) Tween::Delay(BackgroundCloseTime, finish, true, this);
    Panel::OnCloseStart();
}

void PopupPanel::OnCloseFinish() {
    Panel::OnCloseFinish();
    // The panel stack may have removed it already; destroying or returning it again is a
    // no-op.
    if (DeleteOnClose)
        ExtensionMethods::CustomDestroy(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace Plumora
