// UITermsPanel: the terms acceptance panel shown on the very first start. Accepting stores
// "bHasUser" = 1 and hands control back to the loading flow through the callback.
#pragma once
#include <functional>

#include "engine/Engine.h"

namespace Kordan {

class UITermsPanel : public Engine::Component {
public:
    std::function<void()> OnTermsAction;

    void Show(std::function<void()> OnTermsAccepted);
    void Close();
    void OnAcceptClick();
    bool IsShown() const { return bShown; }
    // Raised when the panel opens; headless runs answer it as a player would.
    static Engine::Event<UITermsPanel*>& EventOnShown();

private:
    bool bShown = false;
};

}  // namespace Kordan
