#include "ui/UITermsPanel.h"

#include "core/Constants.h"
#include "core/Utils.h"
#include "engine/core/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace Kordan {

void UITermsPanel::Show(std::function<void()> OnTermsAccepted) {
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    if (CGroup) {
        CGroup->interactable = true;
        Engine::Tween::Fade(CGroup.Get(), 1.f, FadeSeconds).OnComplete([this] { OnShowFinish(); });
    }
    Plumora::Panel::Show();
    if (!CGroup) OnShowFinish();
    OnTermsAction = std::move(OnTermsAccepted);
}

bool UITermsPanel::IsShown() const { return IsPanelShown && gameObject()->ActiveInHierarchy(); }

void UITermsPanel::Close() {
    // Accepted while still fading in: the fade is cut short rather than the close refused.
    if (IsShowingAnim) {
        if (CGroup) Engine::Tween::Kill(CGroup.Get());
        OnShowFinish();
    }
    gameObject()->SetActive(false);
    Plumora::Panel::Close();
}

void UITermsPanel::OnCloseStart() {
    Plumora::Panel::OnCloseStart();
    OnCloseFinish();  // nothing to animate: the panel is already gone from the screen
}

void UITermsPanel::OnAcceptClick() {
    if (!IsPanelShown || IsClosingAnim) return;  // a second tap must not run the flow twice
    Engine::Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
    if (CGroup) CGroup->interactable = false;
    auto action = std::move(OnTermsAction);
    OnTermsAction = nullptr;
    if (action) action();
    Close();
}

void UITermsPanel::OnTermsClick() {
    if (!TermsUrl.empty()) Plumora::Utils::OpenURL(TermsUrl);
}

}  // namespace Kordan
