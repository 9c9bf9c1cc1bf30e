#include "combat/AutopilotBackOff.h"

namespace Kordan {

float AutopilotBackOff::Step(Engine::Vec2 Center, float DeltaTime, float PitchDegrees) {
    if (RearUpDegrees > 0) {
        // Reversing lasts while the nose is well up, until it has come halfway down; a car held
        // up longer than a back-off (propped on its opponent) drives on and is watched as usual.
        if (bRearing) {
            RearElapsed += DeltaTime;
            if (PitchDegrees > RearUpDegrees / 2 && RearElapsed < BackOffSeconds) return -1;
            bRearing = false;
            bWatching = false;
        } else if (PitchDegrees >= RearUpDegrees && PitchDegrees < 180 - RearUpDegrees && !bBackingOff &&
                   RearElapsed <= 0) {
            bRearing = true;
            RearElapsed = 0;
            return -1;
        }
        if (PitchDegrees < RearUpDegrees / 2) RearElapsed = 0;
    }
    if (!bWatching) {
        bWatching = true;
        From = Center;
        Elapsed = 0;
        return 1;
    }
    Elapsed += DeltaTime;
    if (bBackingOff) {
        if (Elapsed < BackOffSeconds) return -1;
        // The charge starts a new watch from wherever the reverse ended.
        bBackingOff = false;
        From = Center;
        Elapsed = 0;
        return 1;
    }
    if ((Center - From).Length() > StuckReach) {
        From = Center;
        Elapsed = 0;
    } else if (Elapsed >= StuckSeconds) {
        bBackingOff = true;
        Elapsed = 0;
        return -1;
    }
    return 1;
}

void AutopilotBackOff::StartBackingOff() {
    if (bBackingOff) return;
    bWatching = true;
    bBackingOff = true;
    Elapsed = 0;
}

void AutopilotBackOff::Reset() {
    bWatching = false;
    bBackingOff = false;
    bRearing = false;
    RearElapsed = 0;
    Elapsed = 0;
}

}  // namespace Kordan
