#include "ui/UITermsPanel.h"

#include "core/Constants.h"

namespace Kordan {

Engine::Event<UITermsPanel*>& UITermsPanel::EventOnShown() {
    static Engine::Event<UITermsPanel*> e;
    return e;
}

void UITermsPanel::Show(std::function<void()> OnTermsAccepted) {
    OnTermsAction = std::move(OnTermsAccepted);
    gameObject()->SetActive(true);
    bShown = true;
    EventOnShown().Invoke(this);
}

void UITermsPanel::Close() {
    bShown = false;
    gameObject()->SetActive(false);
}

void UITermsPanel::OnAcceptClick() {
    if (!bShown) return;  // a second tap while closing must not run the flow twice
    Engine::Prefs::SetInt(Constants::SaveKeys::HasUser, 1);
    auto action = std::move(OnTermsAction);
    OnTermsAction = nullptr;
    if (action) action();
    Close();
}

}  // namespace Kordan
