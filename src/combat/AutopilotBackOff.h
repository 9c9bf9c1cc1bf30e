// AutopilotBackOff: the autopilot's way out of a lock. A car driven by itself that has not
// moved more than StuckReach metres for StuckSeconds (two cars pressed nose to nose, or a car
// against a wall) reverses for BackOffSeconds and then drives at its opponent again, so a
// tangle turns into another charge instead of a standstill. Fed the car's centre every frame.
// A car that rears up (its nose pitched up RearUpDegrees or more, as when two cars climb each
// other's wheels until both stand on their tails) reverses at once, for at most
// BackOffSeconds: braking the wheels tips the nose back down before the pair locks upright.
#pragma once
#include "engine/core/Math.h"

namespace Kordan {

class AutopilotBackOff {
public:
    float StuckSeconds = 2.5f;
    float BackOffSeconds = 1;
    float StuckReach = 0.5f;
    // 0 leaves a rearing car alone.
    float RearUpDegrees = 0;

    // The driving multiplier for this frame: +1 towards the opponent, -1 while backing off.
    // PitchDegrees: how far the car's nose points up (negative: down), whichever way it faces.
    float Step(Engine::Vec2 Center, float DeltaTime, float PitchDegrees = 0);
    // Starts reversing now (the opponent is backing off the same lock), unless already.
    void StartBackingOff();
    // Forgets the car's history: the next Step starts a fresh watch from where the car is.
    void Reset();
    bool IsBackingOff() const { return bBackingOff; }

private:
    bool bWatching = false;
    bool bBackingOff = false;
    bool bRearing = false;
    float RearElapsed = 0;
    Engine::Vec2 From;
    float Elapsed = 0;
};

}  // namespace Kordan
