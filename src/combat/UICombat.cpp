#include "combat/UICombat.h"

#include "combat/CombatGameMode.h"
#include "core/Locale.h"
#include "services/Audio.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace Kordan {

// ------------------------------------------------------------------ leave panel

void UICombatLeavePanel::Awake() {
    if (auto* b = ExitButton.Get()) b->onClick.Add(this, &UICombatLeavePanel::OnExitClick);
    if (auto* b = StayButton.Get()) b->onClick.Add(this, &UICombatLeavePanel::OnStayClick);
}

void UICombatLeavePanel::Show() {
    gameObject()->SetActive(true);
    if (auto* element = ShowHide.Get()) element->Show(true);
}

void UICombatLeavePanel::Hide() {
    if (auto* element = ShowHide.Get()) element->Hide(false);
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

void UICombat::ShowCombatEnd(const CombatEndData& CED) {
    if (auto* panel = ResultPanel.Get()) panel->SetActive(true);
    if (auto* label = ResultLabel.Get()) {
        label->text = Plumora::Locale::GetText(CED.bWin ? "SID_YOU_WIN" : "SID_YOU_LOSE");
        label->color = CED.bWin ? WinTitleColor : LoseTitleColor;
    }
    if (auto* ok = OKButton.Get()) ok->Show(true);
    if (auto* audio = Plumora::Audio::Get()) audio->PlaySound(CED.bWin ? "Victory" : "Defeat", -1);
}

void UICombat::ShowCombatLeavePopup() {
    if (auto* panel = CLeave.Get()) panel->Show();
}

// ------------------------------------------------------------------ buttons

void UICombatLeaveButton::OnButtonClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnLeaveClick();
}

void UICombatEndOKButton::OnButtonClick() {
    if (CombatGameMode::Exist()) CombatGameMode::I()->OnCombatEndOKClick();
}

}  // namespace Kordan
