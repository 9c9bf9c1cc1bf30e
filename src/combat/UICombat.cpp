#include "combat/UICombat.h"

#include "combat/CombatGameMode.h"
#include "core/Locale.h"
#include "engine/tween/Tween.h"
#include "services/Audio.h"

namespace Kordan {

// ------------------------------------------------------------------ leave panel

void UICombatLeavePanel::Awake() {
    if (auto* b = ExitButton.Get()) b->onClick.Add(this, &UICombatLeavePanel::OnExitClick);
    if (auto* b = StayButton.Get()) b->onClick.Add(this, &UICombatLeavePanel::OnStayClick);
}

void UICombatLeavePanel::Show() {
    gameObject()->SetActive(true);
    if (auto* group = ShowHide.Get()) {
        Engine::Tween::Kill(group);
        group->alpha = 0;
        Engine::Tween::Fade(group, 1, FadeDuration);
    }
}

void UICombatLeavePanel::Hide() {
    if (auto* group = ShowHide.Get()) Engine::Tween::Kill(group);
    gameObject()->SetActive(false);
}

void UICombatLeavePanel::OnExitClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnCombatLeave();
    Hide();
}

void UICombatLeavePanel::OnStayClick() {
    Hide();
    if (CombatGameMode::Exist()) CombatGameMode::I()->ToggleCombatPause(false);
}

// ------------------------------------------------------------------ combat screens

void UICombat::Awake() {
    if (auto* b = OKButton.Get()) b->onClick.Add(this, &UICombat::OnOKClick);
}

void UICombat::ShowCombatEnd(const CombatEndData& CED) {
    if (auto* panel = ResultPanel.Get()) panel->SetActive(true);
    if (auto* label = ResultLabel.Get()) {
        label->text = Plumora::Locale::GetText(CED.bWin ? "SID_YOU_WIN" : "SID_YOU_LOSE");
        label->color = CED.bWin ? WinTitleColor : LoseTitleColor;
    }
    if (auto* audio = Plumora::Audio::Get()) audio->PlaySound(CED.bWin ? "Victory" : "Defeat", -1);
}

void UICombat::ShowCombatLeavePopup() {
    if (auto* panel = CLeave.Get()) panel->Show();
}

void UICombat::OnOKClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnCombatEndOKClick();
}

// ------------------------------------------------------------------ buttons

void UICombatLeaveButton::Awake() {
    if (auto* b = GetComponent<Engine::Button>()) b->onClick.Add(this, &UICombatLeaveButton::OnButtonClick);
}

void UICombatLeaveButton::OnButtonClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnLeaveClick();
}

}  // namespace Kordan
