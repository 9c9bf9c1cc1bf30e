// CombatRouletteCTR: the combat mode's handle on the reward roulette. Show opens the combat
// screen's roulette and re-raises what it stops on as EventOnRouletteStop (no box when the
// player declined).
#pragma once
#include "core/Item.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Kordan {

class CombatRouletteCTR : public Engine::Component {
public:
    Engine::Event<const ItemPtr&> EventOnRouletteStop;

    void Show();
    void Hide();
    void OnRoulleteStopEvent(const ItemPtr& RewardItem);
};

}  // namespace Kordan
