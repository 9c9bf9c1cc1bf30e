// UIButtonClick: the base of the game's buttons. It finds the button on its object when it
// wakes and listens to its clicks while enabled; a derived button overrides OnButtonClick
// (and may override the three routines). The base click only warns that it was not
// overridden.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Plumora {

class UIButtonClick : public Engine::Component {
public:
    Engine::Ref<Engine::Button> MyButton;

    virtual void OnEnableRoutine();
    virtual void OnDisableRoutine();
    virtual void OnAwakeRoutine();
    virtual void OnButtonClick();

    // Starts or stops listening to the button's clicks; listening twice still clicks once.
    void ToggleClickListener(bool bOn);
    bool IsListening() const { return ListenedButton != nullptr; }

    void Awake() override { OnAwakeRoutine(); }
    void OnEnable() override { OnEnableRoutine(); }
    void OnDisable() override { OnDisableRoutine(); }

private:
    void Clicked() { OnButtonClick(); }
    Engine::Ref<Engine::Button> ListenedButton;
};

}  // namespace Plumora
