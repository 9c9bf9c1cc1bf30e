/*
 * Starts a countdown on each enable and deactivates the whole object at its end.
 */
#include "vehicle/SelfDeactivate.h"

namespace Kordan {

void SelfDeactivate::OnEnable() { StartRoutine(Run()); }

Engine::Routine SelfDeactivate::Run() {
    co_await Engine::WaitSeconds(Delay);
    gameObject()->SetActive(false);
}

}  // namespace Kordan
