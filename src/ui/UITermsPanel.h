// UITermsPanel: the terms acceptance panel shown on the very first start. Accepting stores
// "bHasUser" = 1 and hands control back to the loading flow through the callback; the terms
// link opens the terms address in the browser.
#pragma once
#include <functional>
#include <string>

#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class UITermsPanel : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> CGroup;
    std::function<void()> OnTermsAction;
    std::string TermsUrl;  // a setting of the game

    void Show(std::function<void()> OnTermsAccepted);
    void Close();
    void OnAcceptClick();
    void OnTermsClick();
    bool IsShown() const { return bShown; }

private:
    bool bShown = false;
};

}  // namespace Kordan
