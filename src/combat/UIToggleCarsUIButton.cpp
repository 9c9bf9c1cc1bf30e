/*
 * Start paints the switch from the combat mode's flag. A click asks the combat mode to toggle,
 * then reads the flag back and repaints, so the button keeps no state of its own.
 */
#include "combat/UIToggleCarsUIButton.h"

#include "combat/CombatGameMode.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Kordan {

void UIToggleCarsUIButton::Start() {
    if (CombatGameMode::Exist()) ShowState(CombatGameMode::bShowCarsHealth());
}

void UIToggleCarsUIButton::OnButtonClick() {
    if (!CombatGameMode::Exist()) return;
    CombatGameMode::I()->ToggleCarsUI();
    ShowState(CombatGameMode::bShowCarsHealth());
}

void UIToggleCarsUIButton::ShowState(bool bOn) {
    auto* image = ToggleImage.Get();
    if (!image) return;
    image->color = bOn ? EnableColor : DisableColor;
    auto* rt = Engine::RectTransform::Of(image->gameObject());
    // A click during a slide would otherwise leave two tweens pulling the knob to opposite sides.
    Engine::Tween::Kill(image->gameObject());
    Engine::Tween::AnchorPos(rt, {bOn ? 40.f : -40.f, 0.f}, SlideDuration);
}

}  // namespace Kordan
