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
        Engine::Tween::Fade(CGroup.Get(), 1.f, 0.5f);
    }
    OnTermsAction = std::move(OnTermsAccepted);
    bShown = true;
}

void UITermsPanel::Close() {
    bShown = false;
    gameObject()->SetActive(false);
}

void UITermsPanel::OnAcceptClick() {
    if (!bShown) return;  // a second tap while closing must not run the flow twice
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
