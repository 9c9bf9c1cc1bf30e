/*
 * Runs the cover's fades as routines. Each public call picks the look, activates the object and
 * starts its routine; the routine starts the tweens, waits for as long as they last and then calls
 * back. The overlay chains the same two routines around its action, so the action runs while the
 * screen is covered.
 */
#include "ui/UILoaderBetween.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Plumora {

void UILoaderBetween::Awake() {
    // Drawn over its siblings.
    gameObject()->SetAsLastSibling();
}

void UILoaderBetween::SetTimeToShowHide() {
    if (timeToShowHide == -1) timeToShowHide = 0.5f;
}

void UILoaderBetween::EnableFakeText() {
    if (auto* t = UIWaitForPlayersText.Get()) t->SetActive(true);
}

void UILoaderBetween::ChooseLook(bool bHint) {
    if (auto* n = NormalObject.Get()) n->SetActive(!bHint);
    if (auto* h = HintObject.Get()) h->SetActive(bHint);
}

void UILoaderBetween::Show(std::function<void()> FinishCallback, bool bHint) {
    ChooseLook(bHint);
    // A finished hide leaves the object inactive, so it has to be switched on again before the
    // fade.
    gameObject()->SetActive(true);
    StartRoutine(ShowRoutine(std::move(FinishCallback)));
}

void UILoaderBetween::Hide(std::function<void()> FinishCallback, bool bHint) {
    ChooseLook(bHint);
    gameObject()->SetActive(true);
    StartRoutine(HideRoutine(std::move(FinishCallback)));
}

void UILoaderBetween::ShowHideOverlay(std::function<void()> ActionBetween, bool bHint) {
    ChooseLook(bHint);
    gameObject()->SetActive(true);
    StartRoutine(OverlayRoutine(std::move(ActionBetween)));
}

Engine::Routine UILoaderBetween::ShowRoutine(std::function<void()> FinishCallback) {
    SetTimeToShowHide();
    // The tweens and the wait share this one value, so the callback comes when the fades are due
    // to end.
    float t = timeToShowHide;
    for (auto& ref : LoaderBcgrImages) {
        Engine::Image* img = ref.Get();
        // Inactive backgrounds are passed over here, while the fade out resets and fades them all.
        if (!img || !img->gameObject()->ActiveSelf()) continue;
        img->color.a = 0;
        gameObject()->SetAsLastSibling();
        Engine::Tween::Fade(img, 1, t);
    }
    // Unlike the images, the group is not reset first; it fades from whatever alpha it has.
    if (auto* cg = CanvasGroup.Get()) Engine::Tween::Fade(cg, 1, t);
    co_await Engine::WaitSeconds(t);
    if (FinishCallback) FinishCallback();
}

Engine::Routine UILoaderBetween::HideRoutine(std::function<void()> FinishCallback) {
    SetTimeToShowHide();
    float t = timeToShowHide;
    for (auto& ref : LoaderBcgrImages) {
        Engine::Image* img = ref.Get();
        if (!img) continue;
        // Starts opaque whatever came before, so hiding also works on a cover that was never
        // shown, as in a newly loaded scene.
        img->color.a = 1;
        Engine::Tween::Fade(img, 0, t);
    }
    if (auto* cg = CanvasGroup.Get()) Engine::Tween::Fade(cg, 0, t);
    co_await Engine::WaitSeconds(t);
    // Deactivating ends this routine at its next wait; the callback still runs now.
    gameObject()->SetActive(false);
    // Called after the deactivation, so a callback that shows the cover again is not undone.
    if (FinishCallback) FinishCallback();
}

Engine::Routine UILoaderBetween::OverlayRoutine(std::function<void()> ActionBetween) {
    // No callbacks are passed, since awaiting each routine already gives the order. With the
    // default 0.5 s, the action runs about 0.5 s in and the fade out takes another 0.5 s.
    co_await ShowRoutine(nullptr);
    if (ActionBetween) ActionBetween();
    co_await HideRoutine(nullptr);
}

}  // namespace Plumora
