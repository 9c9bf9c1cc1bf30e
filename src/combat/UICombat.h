// UICombat: the combat scene's screens as far as the fight needs them — the leave
// confirmation (UICombatLeavePanel), and a plain result screen: the outcome's title in its
// colour and an OK button that confirms the combat through the combat mode.
// UICombatLeaveButton asks to leave; both panels talk to the combat mode only.
#pragma once
#include "combat/CombatEndData.h"
#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Kordan {

class UICombatLeavePanel : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> ShowHide;
    Engine::Ref<Engine::Image> DarkOverlay;
    Engine::Ref<Engine::Button> ExitButton;
    Engine::Ref<Engine::Button> StayButton;
    float FadeDuration = 0.25f;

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
    Engine::Ref<Engine::Button> OKButton;
    Engine::Color WinTitleColor{1.f, 0.8f, 0.2f, 1};
    Engine::Color LoseTitleColor{0.85f, 0.3f, 0.3f, 1};

    // Opens the result screen: "SID_YOU_WIN" or "SID_YOU_LOSE" in its colour, the outcome's
    // sound, and the OK button.
    void ShowCombatEnd(const CombatEndData& CED);
    void ShowCombatLeavePopup();
    // OK: the combat mode claims the reward and returns to the lobby.
    void OnOKClick();

    void Awake() override;
};

// The leave button of the running combat.
class UICombatLeaveButton : public Engine::Component {
public:
    void Awake() override;
    void OnButtonClick();
};

}  // namespace Kordan
