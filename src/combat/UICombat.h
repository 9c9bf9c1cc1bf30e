// UICombat: the root of the combat scene's screens — the result screen (UICombatEnd), the
// leave confirmation (UICombatLeavePanel), the reward roulette (UIRewardRoulette) and the
// short information pop-ups, at most three at once (a fourth re-uses the oldest).
// UICombatLeaveButton asks to leave; every screen talks to the combat mode only.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "combat/UICombatEnd.h"
#include "combat/UIRewardRoulette.h"
#include "core/CombatEndData.h"
#include "engine/EngineFwd.h"
#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/UIButtonClick.h"
#include "ui/UIInfoPopUp.h"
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
    static constexpr int MaxInfoPanels = 3;

    Engine::Ref<UICombatEnd> CEnd;
    Engine::Ref<UICombatLeavePanel> CLeave;
    Engine::Ref<UIRewardRoulette> RRoulette;
    std::shared_ptr<Engine::Template> InfoPanelRef;
    std::deque<Engine::Ref<UIInfoPopUp>> InfoPanels;

    void ShowCombatEnd(const CombatEndData& CED);
    void ShowCombatLeavePopup();
    void ToggleRoulette(bool bShow, UIRewardRoulette::OnRouletteStop Callback);
    void ShowInfoPanel(InfoPanelType Type, int Seconds, const std::string& LocaledText);

    // Makes ahead, while the scene-change cover still hides the arena, what the result
    // sequence shows: the pictures of every box it can pay and the offer panel.
    void Start() override;

private:
    std::vector<std::shared_ptr<Engine::Sprite>> boxPictures_;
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
