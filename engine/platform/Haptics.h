// Haptics: short vibration pulses of three strengths. On a device with a haptic motor (SDL
// haptic, opened on the first pulse of a windowed run) the pulse is played; every pulse is
// also recorded, so headless runs and tests can see what was asked for.
#pragma once
#include <vector>

namespace Engine {

enum class HapticStrength { Light, Medium, Heavy };

struct HapticPulse {
    HapticStrength strength;
    double realTime;  // Time::RealTime() when it was asked for
};

class Haptics {
public:
    static void Pulse(HapticStrength strength);
    // The most recent pulses, oldest first (at most MaxRecorded).
    static const std::vector<HapticPulse>& Recorded();
    static void ClearRecorded();
    // Whether a haptic device was opened.
    static bool HasDevice();
    // Closes the device (the next pulse of a windowed run opens it again).
    static void Shutdown();
    static constexpr std::size_t MaxRecorded = 256;
};

}  // namespace Engine
