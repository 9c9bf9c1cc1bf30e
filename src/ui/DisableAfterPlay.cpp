/*
 * Starts a timed routine on enable and stops it on disable, so each new activation waits its full
 * time again.
 */
#include "ui/DisableAfterPlay.h"

#include "engine/render/ParticleSystem.h"
#include "services/PoolExtensionMethods.h"

namespace Plumora {

void DisableAfterPlay::OnEnable() {
    if (!PS || PS->simulationSpeed <= 0) return;
    // Speed shortens the duration but not Delay: 2 s at speed 2 with Delay 0.5 gives 1.5 s.
    float seconds = PS->duration / PS->simulationSpeed + Delay;
    Pending = StartRoutine(AfterPlay(seconds, PS->useUnscaledTime));
}

void DisableAfterPlay::OnDisable() { StopRoutine(Pending); }

Engine::Routine DisableAfterPlay::AfterPlay(float Seconds, bool bRealTime) {
    // The effect's own clock: real time when it ignores the time scale.
    if (bRealTime)
        co_await Engine::WaitRealtime(Seconds);
    else
        co_await Engine::WaitSeconds(Seconds);
    if (bDestroy)
        PoolExtensionMethods::PoolDestroy(gameObject());
    else
        gameObject()->SetActive(false);
}

}  // namespace Plumora
