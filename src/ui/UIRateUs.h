// UIRateUs: the "do you like the game?" pop-up. Yes, No and the window's own close button
// call back whoever showed it; the callbacks are kept so they can be detached again.
#pragma once
#include <functional>

#include "engine/EngineFwd.h"
#include "engine/core/Event.h"
#include "ui/PopupPanel.h"

namespace Kordan {

class UIRateUs : public Plumora::PopupPanel {
public:
    using Callback = std::function<void()>;

    Engine::Ref<Engine::Button> YesButton;
    Engine::Ref<Engine::Button> NoButton;

    // On: keeps the callbacks and adds them to the yes, no and close buttons. Off: removes the
    // kept ones (the arguments are ignored). Only a button and a callback that both exist count.
    void ToggleListeners(bool bOn, Callback YesCallback = {}, Callback NoCallback = {}, Callback CloseCallback = {});
    // The same, then shows or closes the panel.
    void Toggle(bool bShow, Callback YesCallback = {}, Callback NoCallback = {}, Callback CloseCallback = {});

private:
    struct Listener {
        Callback callback;
        Engine::Event<>::Id id = 0;
        Engine::Ref<Engine::Button> button;
    };
    Listener yes_, no_, close_;
};

}  // namespace Kordan
