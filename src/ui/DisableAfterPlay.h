// DisableAfterPlay: an effect object that switches itself off once its effect has played:
// (the effect's duration / its simulation speed + Delay) seconds after it was enabled it goes
// back to its pool (bDestroy; destroyed when it has no pool) or is deactivated. Disabling it
// earlier cancels that. An effect that does not advance (simulation speed 0) never ends.
#pragma once
#include "engine/EngineFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Plumora {

class DisableAfterPlay : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> PS;
    bool bDestroy = false;
    float Delay = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine AfterPlay(float Seconds, bool bRealTime);
    Engine::RoutineHandle Pending;
};

}  // namespace Plumora
