/*
 * Passes requests to open or close the roulette to the combat screen and does nothing when the
 * combat mode or its screen does not exist.
 */
#include "combat/CombatRouletteCTR.h"

#include "combat/CombatGameMode.h"
#include "combat/UICombat.h"

namespace Kordan {

void CombatRouletteCTR::Show() {
    if (!CombatGameMode::Exist()) return;
    auto* ui = CombatGameMode::I()->UI.Get();
    if (!ui) return;
    // The screen keeps the callback until the roulette stops, so it holds a Ref and drops the
    // result if this component is gone by then.
    Engine::Ref<CombatRouletteCTR> self(this);
    ui->ToggleRoulette(true, [self](const ItemPtr& Item) {
        if (self) self->OnRoulleteStopEvent(Item);
    });
}

void CombatRouletteCTR::Hide() {
    if (!CombatGameMode::Exist()) return;
    if (auto* ui = CombatGameMode::I()->UI.Get()) ui->ToggleRoulette(false, nullptr);
}

void CombatRouletteCTR::OnRoulleteStopEvent(const ItemPtr& RewardItem) { EventOnRouletteStop.Invoke(RewardItem); }

}  // namespace Kordan
