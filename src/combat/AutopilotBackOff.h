// AutopilotBackOff: the autopilot's way out of a lock. A car driven by itself that has not
// moved more than StuckReach metres for StuckSeconds (two cars pressed nose to nose, or a car
// against a wall) reverses for BackOffSeconds and then drives at its opponent again, so a
// tangle turns into another charge instead of a standstill. Fed the car's centre every frame.
#pragma once
#include "engine/core/Math.h"

namespace Kordan {

class AutopilotBackOff {
public:
    float StuckSeconds = 2.5f;
    float BackOffSeconds = 1;
    float StuckReach = 0.5f;

    // The driving multiplier for this frame: +1 towards the opponent, -1 while backing off.
    float Step(Engine::Vec2 Center, float DeltaTime);
    // Starts reversing now (the opponent is backing off the same lock), unless already.
    void StartBackingOff();
    // Forgets the car's history: the next Step starts a fresh watch from where the car is.
    void Reset();
    bool IsBackingOff() const { return bBackingOff; }

private:
    bool bWatching = false;
    bool bBackingOff = false;
    Engine::Vec2 From;
    float Elapsed = 0;
};

}  // namespace Kordan
