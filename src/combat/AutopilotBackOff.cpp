#include "combat/AutopilotBackOff.h"

namespace Kordan {

float AutopilotBackOff::Step(Engine::Vec2 Center, float DeltaTime) {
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
    Elapsed = 0;
}

}  // namespace Kordan
