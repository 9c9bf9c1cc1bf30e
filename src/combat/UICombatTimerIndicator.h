// UICombatTimerIndicator: the running combat's number ("Combat 4", the combats finished before
// this one) and its elapsed real time, ticking until the combat ends and then frozen at the
// combat's length.
#pragma once
#include "core/CombatEndData.h"
#include "core/WithTickingCoroutine.h"
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"

namespace Kordan {

class UICombatTimerIndicator : public Plumora::WithTickingCoroutine {
public:
    Engine::Ref<Engine::Text> CombatCountLabel;
    Engine::Ref<Engine::Text> TimerLabel;
    double BeginCombatTime = 0;

    void Start() override;
    void OnDestroy() override;
    void TickRoutine() override;

private:
    void CGM_EventOnCombatEnd(const CombatEndData& CED);
    bool bSubscribed_ = false;
};

}  // namespace Kordan
