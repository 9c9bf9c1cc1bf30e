/*
 * Mirrors the combat mode's auto-move flag and passes clicks on to it, reading the flag back
 * instead of keeping a copy. Start subscribes to the combat's start event and the handler
 * unsubscribes itself on its first call, so bSubscribed tells OnDestroy whether anything is left
 * to remove.
 */
#include "combat/UITogglePlayerCarMoveButton.h"

#include "combat/CombatGameMode.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Kordan {

void UITogglePlayerCarMoveButton::Start() {
    if (!CombatGameMode::Exist()) return;
    CombatGameMode::I()->EventOnCombatStart.Add(this, &UITogglePlayerCarMoveButton::I_EventOnCombatStart);
    bSubscribed = true;
    ToggleToggle(CombatGameMode::bAutoMove());
}

void UITogglePlayerCarMoveButton::OnDestroy() {
    // The combat mode may already be gone when the button is destroyed, so Exist is asked before
    // I.
    if (bSubscribed && CombatGameMode::Exist())
        CombatGameMode::I()->EventOnCombatStart.Remove(this, &UITogglePlayerCarMoveButton::I_EventOnCombatStart);
}

void UITogglePlayerCarMoveButton::OnButtonClick() {
    if (!CombatGameMode::Exist()) return;
    CombatGameMode::I()->ToggleCarAutoMove();
    const bool bOn = CombatGameMode::bAutoMove();
    ToggleToggle(bOn);
    if (!bOn) ShowTooltip();
}

void UITogglePlayerCarMoveButton::I_EventOnCombatStart() {
    // Only the first start of the combat matters.
    if (CombatGameMode::Exist())
        CombatGameMode::I()->EventOnCombatStart.Remove(this, &UITogglePlayerCarMoveButton::I_EventOnCombatStart);
    bSubscribed = false;
    if (!CombatGameMode::bAutoMove()) ShowTooltip();
}

void UITogglePlayerCarMoveButton::ToggleToggle(bool bOn) {
    if (auto* label = AutopilotLabel.Get()) label->color = bOn ? EnableColor : DisableColor;
    auto* mark = CheckMark.Get();
    if (!mark) return;
    if (bOn) {
        mark->SetActive(true);
        Engine::Tween::PunchScale(mark, {1.25f, 1.25f}, 0.5f, 1, 1);
    } else {
        mark->SetActive(false);
    }
}

void UITogglePlayerCarMoveButton::ShowTooltip() {
    auto* tip = UITooltip.Get();
    if (!tip) return;
    // Stops a showing still in progress, whose last callback would hide the tooltip in the middle
    // of the new one.
    Engine::Tween::Kill(tip);
    tip->SetLocalScale({0, 0});
    tip->SetActive(true);
    // The callback runs 4 seconds later by default (0.5 + 3 + 0.5), when the tooltip may be
    // destroyed; it checks this reference rather than a raw pointer.
    Engine::Ref<Engine::GameObject> target(tip);
    auto seq = Engine::Sequence::Create();
    seq.Append(Engine::Tween::Scale(tip, 1.f, 0.5f))
        .AppendInterval(TooltipDuration)
        .Append(Engine::Tween::Scale(tip, 0.f, 0.5f))
        .AppendCallback([target] {
            if (auto* g = target.Get()) g->SetActive(false);
        });
    // Ties the sequence to the tooltip, which is how the Kill above finds it on the next call.
    seq.SetTarget(tip);
}

}  // namespace Kordan
