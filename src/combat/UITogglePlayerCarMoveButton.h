// UITogglePlayerCarMoveButton: the autopilot switch of the combat screen. A click flips the
// combat's autopilot; the check mark and the label show the state. Switching the autopilot
// off (or starting a combat with it stored as off) shows a tooltip for TooltipDuration
// seconds that tells the player to drag.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/UIButtonClick.h"

namespace Kordan {

class UITogglePlayerCarMoveButton : public Plumora::UIButtonClick {
public:
    Engine::Ref<Engine::GameObject> CheckMark;
    Engine::Ref<Engine::Text> AutopilotLabel;
    Engine::Color EnableColor = Engine::Color::White();
    Engine::Color DisableColor{0.55f, 0.55f, 0.55f, 1};
    Engine::Ref<Engine::GameObject> UITooltip;
    float TooltipDuration = 3;

    void OnButtonClick() override;
    void ToggleToggle(bool bOn);
    void ShowTooltip();
    void I_EventOnCombatStart();

    void Start() override;
    void OnDestroy() override;

private:
    bool bSubscribed = false;
};

}  // namespace Kordan
