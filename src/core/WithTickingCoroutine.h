// WithTickingCoroutine: a component base that calls TickRoutine() every TickDeltaTimeInSec
// seconds of game time after an initial delay, while switched on with ToggleTickCoroutine.
//
// Rules:
// - Switching on while the tick runs logs "Coroutine is already running!" and keeps the one
//   routine; switching off when nothing runs does nothing.
// - The interval is taken when the tick is switched on; changing it later takes effect at
//   the next switch-on.
// - Waits count game time (they stand still at time scale 0). Destroying or deactivating the
//   component's object stops the tick.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Plumora {

class WithTickingCoroutine : public Engine::Component {
public:
    float InitialDelayTimeInSec = 0;
    float TickDeltaTimeInSec = 1.0f;
    bool bTickCoroutineIsRunning = false;

    // Called on every tick; empty here.
    virtual void TickRoutine() {}
    void ToggleTickCoroutine(bool bRun, float InitialDelayInSec = 0);
    // Whether the tick routine is running now.
    bool IsTicking() const { return TickHandle.Running(); }

private:
    Engine::Routine TickLoop();
    Engine::RoutineHandle TickHandle;
    float PreparedTickDelta = 1.0f;
};

}  // namespace Plumora
