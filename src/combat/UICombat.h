// UICombat: the combat scene's screens as far as the fight needs them — the leave
// confirmation (UICombatLeavePanel), and a plain result screen: the outcome's title in its
// colour and an OK button (UICombatEndOKButton) that confirms the combat through the combat
// mode. UICombatLeaveButton asks to leave; every screen talks to the combat mode only.
#pragma once
#include "engine/EngineFwd.h"
#include "core/CombatEndData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/UIButtonClick.h"
#include "ui/UIShowHideElement.h"

namespace Kordan {

class UICombatLeavePanel : public Engine::Component {
public:
    Engine::Ref<Plumora::UIShowHideElement> ShowHide;
    Engine::Ref<Engine::Image> DarkOverlay;
    Engine::Ref<Engine::Button> ExitButton;
    Engine::Ref<Engine::Button> StayButton;

    void Show();
    void Hide();
    // Leaves the combat (the player's car is destroyed), then hides.
    void OnExitClick();
    // Hides, then the combat goes on.
    void OnStayClick();

    void Awake() override;
};

class UICombat : public Engine::Component {
public:
    Engine::Ref<UICombatLeavePanel> CLeave;
    Engine::Ref<Engine::GameObject> ResultPanel;
    Engine::Ref<Engine::Text> ResultLabel;
    Engine::Ref<Plumora::UIShowHideElement> OKButton;
    Engine::Color WinTitleColor{1.f, 0.8f, 0.2f, 1};
    Engine::Color LoseTitleColor{0.85f, 0.3f, 0.3f, 1};

    // Opens the result screen: "SID_YOU_WIN" or "SID_YOU_LOSE" in its colour, the outcome's
    // sound, and the OK button.
    void ShowCombatEnd(const CombatEndData& CED);
    void ShowCombatLeavePopup();
};

// The leave button of the running combat.
class UICombatLeaveButton : public Plumora::UIButtonClick {
public:
    void OnButtonClick() override;
};

// The result screen's OK: the combat mode claims the reward and returns to the lobby.
class UICombatEndOKButton : public Plumora::UIButtonClick {
public:
    void OnButtonClick() override;
};

}  // namespace Kordan
