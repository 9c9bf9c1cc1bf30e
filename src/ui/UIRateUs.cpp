/*
 * Connects the caller's callbacks to the buttons and shows or closes the pop-up. Each Listener
 * remembers the button and id it was attached with, so it can be detached even if the button field
 * has changed since.
 */
#include "ui/UIRateUs.h"

#include "engine/ui/Selectable.h"

namespace Kordan {

void UIRateUs::ToggleListeners(bool bOn, Callback YesCallback, Callback NoCallback, Callback CloseCallback) {
    auto detach = [](Listener& l) {
        if (l.button && l.callback && l.id) l.button->onClick.Remove(l.id);
        l = Listener{};
    };
    auto attach = [this](Listener& l, const Engine::Ref<Engine::Button>& button, Callback cb) {
        l.callback = std::move(cb);
        l.button = button;
        // Without a button or a callback the id stays 0, which detach takes as nothing to remove.
        if (l.button && l.callback) l.id = l.button->onClick.Add(l.callback, this);
    };
    // Runs for both values of bOn, so showing twice replaces the callbacks instead of adding a
    // second set.
    detach(yes_);
    detach(no_);
    detach(close_);
    if (!bOn) return;
    attach(yes_, YesButton, std::move(YesCallback));
    attach(no_, NoButton, std::move(NoCallback));
    attach(close_, CloseButton, std::move(CloseCallback));
}

void UIRateUs::Toggle(bool bShow, Callback YesCallback, Callback NoCallback, Callback CloseCallback) {
    ToggleListeners(bShow, std::move(YesCallback), std::move(NoCallback), std::move(CloseCallback));
    if (bShow)
        Show();
    else
        Close();
}

}  // namespace Kordan
