/*
 * Writes the combat's number once and then refreshes the elapsed time from a start stamp at each
 * tick. The combat's end removes the subscription, writes the time once more and stops the
 * ticking. The bSubscribed_ flag tells both the end and the destruction whether a handler is left
 * to remove.
 */
#include "combat/UICombatTimerIndicator.h"

#include <fmt/format.h>

#include <cmath>

#include "combat/CombatGameMode.h"
#include "combat/ICombatHost.h"
#include "core/Constants.h"
#include "core/Locale.h"
#include "core/Stats.h"
#include "core/TimerFormat.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "profile/User.h"

namespace Kordan {

void UICombatTimerIndicator::Start() {
    BeginCombatTime = Engine::Time::RealTime();
    if (auto* host = ICombatHost::Get()) {
        auto* user = host->GetProfile();
        // A missing profile or missing stats count as 0 combats.
        const int combats = user && user->UserStats ? user->UserStats->Get_INT(Constants::UserStats::TotalCombats) : 0;
        if (auto* label = CombatCountLabel.Get())
            label->text = fmt::format("{} {}", Plumora::Locale::GetText("SID_COMBAT"), combats);
    }
    if (CombatGameMode::Exist()) {
        CombatGameMode::I()->EventOnCombatEnd.Add(this, &UICombatTimerIndicator::CGM_EventOnCombatEnd);
        bSubscribed_ = true;
    }
    ToggleTickCoroutine(true, 0);
}

void UICombatTimerIndicator::TickRoutine() {
    // Taken from the start stamp and not summed up tick by tick, so late ticks add no error. The
    // nearest second is shown: 12.6 gives 13.
    const double s = std::rint(Engine::Time::RealTime() - BeginCombatTime);
    if (auto* label = TimerLabel.Get()) label->text = Plumora::TimerFormat::OneDigitTime(s);
}

void UICombatTimerIndicator::CGM_EventOnCombatEnd(const CombatEndData&) {
    if (bSubscribed_ && CombatGameMode::Exist())
        CombatGameMode::I()->EventOnCombatEnd.Remove(this, &UICombatTimerIndicator::CGM_EventOnCombatEnd);
    bSubscribed_ = false;
    // Without this last refresh the label would stay at the previous tick's time.
    TickRoutine();
    ToggleTickCoroutine(false);
}

void UICombatTimerIndicator::OnDestroy() {
    if (bSubscribed_ && CombatGameMode::Exist())
        CombatGameMode::I()->EventOnCombatEnd.Remove(this, &UICombatTimerIndicator::CGM_EventOnCombatEnd);
    bSubscribed_ = false;
}

}  // namespace Kordan
