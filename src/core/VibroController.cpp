/*
 * Gates haptic pulses behind a switch and a cooldown shared by all callers.
 */
#include "core/VibroController.h"

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace Plumora {
namespace {
// Nothing is played until SetEnabled(true) is called.
bool g_enabled = false;
}

void VibroController::SetEnabled(bool bEnabled) { g_enabled = bEnabled; }
bool VibroController::IsEnabled() { return g_enabled; }

void VibroController::Vibrate(EVibroPower EPower) {
    if (!g_enabled) return;
    auto now = static_cast<float>(Engine::Time::TimeSinceStart());
    // With the last time starting at 0, requests in the first 0.25 s are dropped too.
    if (now - LastVibroTime <= CooldownSec) return;
    switch (EPower) {
        case EVibroPower::HEAVY:
            Engine::Platform::HapticPulse(Engine::HapticStrength::Heavy);
            break;
        case EVibroPower::MEDIUM:
            Engine::Platform::HapticPulse(Engine::HapticStrength::Medium);
            break;
        default:
            Engine::Platform::HapticPulse(Engine::HapticStrength::Light);
            break;
    }
    // Reached only after a pulse, so dropped requests don't prolong the cooldown.
    LastVibroTime = now;
}

}  // namespace Plumora
