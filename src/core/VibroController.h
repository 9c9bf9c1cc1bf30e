// VibroController: rate-limited haptic feedback. A pulse is played only when haptics are on
// (the "VibrOnOff" setting, applied at start-up) and more than CooldownSec of game time has
// passed since the last one.
#pragma once

namespace Plumora {

class VibroController {
public:
    enum class EVibroPower { LIGHT = 0, MEDIUM = 1, HEAVY = 2 };
    static constexpr float CooldownSec = 0.25f;
    // Seconds since start of the last pulse.
    static inline float LastVibroTime = 0;

    static void Vibrate(EVibroPower EPower);
    static void SetEnabled(bool bEnabled);
    static bool IsEnabled();
};

}  // namespace Plumora
