// UITermsPanel: the terms acceptance panel shown on the very first start, over the loading
// screen. Its show animation is the fade of its canvas group; accepting stores "bHasUser" = 1
// (the one thing it saves, and only then), stops taking input, hands control back to the
// loading flow through the callback and closes. The terms link opens the terms address in
// the system's browser through the platform; the player stays on the panel.
#pragma once
#include <functional>
#include <string>

#include "engine/EngineFwd.h"
#include "engine/core/Object.h"
#include "ui/Panel.h"

namespace Kordan {

class UITermsPanel : public Plumora::Panel {
public:
    static constexpr float FadeSeconds = 0.5f;

    Engine::Ref<Engine::CanvasGroup> CGroup;
    std::function<void()> OnTermsAction;
    std::string TermsUrl;  // a setting of the game

    // Shows the panel; the panel's plain Show stays callable.
    using Plumora::Panel::Show;
    void Show(std::function<void()> OnTermsAccepted);
    void Close() override;
    void OnAcceptClick();
    void OnTermsClick();
    // Up and not yet accepted.
    bool IsShown() const;

    void OnCloseStart() override;
};

}  // namespace Kordan
