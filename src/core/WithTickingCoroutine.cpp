/*
 * Runs TickRoutine from a coroutine whose handle tells whether ticking is on.
 */
#include "core/WithTickingCoroutine.h"

#include "engine/core/Log.h"

namespace Plumora {

void WithTickingCoroutine::ToggleTickCoroutine(bool bRun, float InitialDelayInSec) {
    InitialDelayTimeInSec = InitialDelayInSec;
    if (bRun) {
        if (TickHandle.Running()) {
            Engine::Log::Error("Coroutine is already running!", gameObject());
            return;
        }
        // The loop waits on this copy, so later edits of the public interval don't reach a running
        // tick.
        PreparedTickDelta = TickDeltaTimeInSec;
        // Set before the start, because the loop ends as soon as it finds the flag false.
        bTickCoroutineIsRunning = true;
        TickHandle = StartRoutine(TickLoop());
        return;
    }
    if (TickHandle.Running()) {
        bTickCoroutineIsRunning = false;
        StopRoutine(TickHandle);
        TickHandle.Reset();
    }
}

Engine::Routine WithTickingCoroutine::TickLoop() {
    co_await Engine::WaitSeconds(InitialDelayTimeInSec);
    while (bTickCoroutineIsRunning) {
        TickRoutine();
        co_await Engine::WaitSeconds(PreparedTickDelta);
    }
    TickHandle.Reset();
}

}  // namespace Plumora
