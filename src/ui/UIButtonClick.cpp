/*
 * Ties the click listener to the time the component is enabled: waking finds the button, enabling
 * subscribes, disabling unsubscribes.
 */
#include "ui/UIButtonClick.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"

namespace Plumora {

void UIButtonClick::OnAwakeRoutine() { MyButton = GetComponent<Engine::Button>(); }

void UIButtonClick::OnEnableRoutine() { ToggleClickListener(true); }

void UIButtonClick::OnDisableRoutine() { ToggleClickListener(false); }

void UIButtonClick::OnButtonClick() { Engine::Log::Warning("Implement method in inherited scripts...", gameObject()); }

void UIButtonClick::ToggleClickListener(bool bOn) {
    // Unsubscribes from the button last listened to, which differs from MyButton if that was
    // reassigned meanwhile. Doing so first keeps repeated calls at one listener.
    if (ListenedButton) {
        ListenedButton->onClick.Remove(this, &UIButtonClick::Clicked);
        ListenedButton.Reset();
    }
    if (bOn && MyButton) {
        MyButton->onClick.Add(this, &UIButtonClick::Clicked);
        ListenedButton = MyButton;
    }
}

}  // namespace Plumora
